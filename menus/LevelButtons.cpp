/*
 * Walks the list from the front and stops at the unlocked count; it never locks a button again.
 */
#include "menus/LevelButtons.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"

namespace ironvale {

void UnlockLevelButtons(const std::vector<engine::Ref<engine::GameObject>>& levelsContent,
                        int levelOpen) {
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // size. With ten buttons, -1 opens none, 4 opens four and 12 opens ten.
  const size_t open = std::min(levelsContent.size(), static_cast<size_t>(std::max(levelOpen, 0)));
  for (size_t i = 0; i < open; ++i) {
    engine::GameObject& entry = *levelsContent[i];
    auto* button = entry.GetComponent<engine::Button>();
    if (!button)
      throw std::runtime_error("level button " + std::to_string(i + 1) + " (" + entry.name() +
                               ") has no Button");
    button->interactable = true;
    if (entry.transform()->childCount() == 0)
      throw std::runtime_error("level button " + std::to_string(i + 1) + " (" + entry.name() +
                               ") has no lock overlay child");
    entry.transform()->GetChild(0)->gameObject()->SetActive(false);
  }
}

}  // namespace ironvale

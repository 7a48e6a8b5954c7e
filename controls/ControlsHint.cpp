/*
 * Chooses one of two texts once, on waking, by whether the platform is mobile; an empty choice
 * leaves the Text unchanged.
 */
#include "controls/ControlsHint.h"

#include "platform/Engine.h"
#include "platform/ui/Text.h"

namespace ironvale {

void ControlsHint::Awake() {
  auto* text = GetComponent<engine::Text>();
  if (!text) {
    engine::Debug::LogError(name() + ": ControlsHint needs a Text on its object");
    return;
  }
  const std::string& wanted = engine::Application::isMobilePlatform() ? phoneText : desktopText;
  if (!wanted.empty()) text->text = wanted;
}

}  // namespace ironvale

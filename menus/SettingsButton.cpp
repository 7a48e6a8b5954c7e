/*
 * Creates the settings panel on the first press that succeeds and reopens that same copy
 * afterwards.
 */
#include "menus/SettingsButton.h"

#include "menus/SettingsMenu.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace ironvale {

void SettingsButton::Open() {
  if (!menu_) {
    if (!panel) {
      engine::Debug::LogError(name() + ": SettingsButton has no panel; the settings cannot open");
      return;
    }
    engine::GameObject* copy = engine::Instantiate(panel.get());
    SettingsMenu* m = copy ? copy->GetComponent<SettingsMenu>() : nullptr;
    if (!m) {
      engine::Debug::LogError(name() + ": SettingsButton panel \"" + panel->name() +
                              "\" has no SettingsMenu; the settings cannot open");
      // The half-made copy goes away and menu_ stays empty, so the next press tries again.
      if (copy) engine::Destroy(copy);
      return;
    }
    menu_ = m;
  }
  // Set before Open, which hides the cover.
  menu_->cover = cover;
  menu_->Open();
}

}  // namespace ironvale

#pragma once
// The "Settings" button of a screen: opens the settings panel, a copy of the
// shared prefab made the first time and kept for the rest of the scene. The copy
// is a canvas of its own drawn above the screen's canvases, so it covers whatever
// opened it (the main menu, the pause panel) until it is closed; a `cover` panel
// is hidden meanwhile and comes back on close.
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class GameObject;
}

namespace ironvale {

class SettingsMenu;

class SettingsButton : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;  // the settings panel prefab
  // Optional: the panel the settings replace while open (the pause panel).
  engine::Ref<engine::GameObject> cover;

  void Open();

  // The panel's copy once opened (tests, scenarios).
  SettingsMenu* menu() const { return menu_.get(); }

 private:
  engine::Ref<SettingsMenu> menu_;
};

}  // namespace ironvale

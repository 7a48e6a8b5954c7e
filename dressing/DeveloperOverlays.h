#pragma once
// Switches the developer overlays of a scene (the frame-time readout, layout
// sliders) on and off with a key, F3 unless the scene names another. The choice is
// the player's stored "ShowFps" setting (also on the settings screen), so once on
// the readout stays on from scene to scene and across restarts until it is
// switched off again. The overlay objects are saved inactive in the scenes, so a
// fresh install never shows them.
//
// Scene wiring: an always-active object with DeveloperOverlays whose `overlays`
// lists the (inactive) overlay objects, e.g. a child with fpsDisplay.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Input.h"

namespace ironvale {

class DeveloperOverlays : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> overlays;
  std::string toggleKey = "F3";  // a key name as scenarios write them

  // Whether the overlays show: the stored setting, read every frame so the settings
  // screen's toggle shows at once.
  static bool Shown();

  void Start() override;
  void Update() override;

 private:
  void Apply();
  engine::KeyCode key_ = engine::KeyCode::None;
};

}  // namespace ironvale

#pragma once
// Switches the developer overlays of a scene (the frame-time readout, layout
// sliders) on and off with a key, F3 unless the scene names another. The choice is
// process-wide, so once on the readout stays on from scene to scene until the key
// is pressed again; every run starts with it off. The overlay objects are saved
// inactive in the scenes, so players never see them.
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

  static bool shown;

  void Start() override;
  void Update() override;

 private:
  void Apply();
  engine::KeyCode key_ = engine::KeyCode::None;
};

}  // namespace ironvale

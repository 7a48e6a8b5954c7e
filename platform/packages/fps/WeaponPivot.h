#pragma once
// The object the weapons hang from. Holding the zoom button ("Fire2") narrows the
// main camera's view; with free-aim (dead-zone) zooming on, the weapon then
// follows the look input inside a small cone instead of staying centred.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine::fps {

class WeaponPivot : public Component {
 public:
  bool deadzoneZooming = false;  // free-aim zooming
  float zoomFieldOfView = 35.0f;
  float deadzone = 8.0f;   // degrees the weapon may stray from the view while zoomed
  float zoomSpeed = 8.0f;  // how fast the view narrows and widens (per second)
  std::string zoomButton = "Fire2";
  // Set by code.
  bool zoomed = false;

  void Start() override;
  void Update() override;
  void ToggleDeadzoneZooming();

 private:
  float normalFieldOfView_ = 60.0f;
  Vector2 sway_{};
};

}  // namespace engine::fps

#pragma once
// Applies the player's look settings (speed and inverted up/down) to the look
// components of the player it sits on: the sniper kit's controller, or the
// first-person framework's player and its camera. The scene's own speeds are the
// speeds at setting 1; a change in the settings screen shows in the next frame
// (the store is read again only when a setting changed).
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
namespace sniper {
class FPSController;
}
namespace fps {
class CameraControl;
class FPSPlayer;
}  // namespace fps
}  // namespace engine

namespace ironvale {

class LookSettings : public engine::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::sniper::FPSController> kit_;
  engine::Ref<engine::fps::FPSPlayer> player_;
  engine::Ref<engine::fps::CameraControl> camera_;
  float kitX_ = 0, kitY_ = 0, playerSpeed_ = 0, cameraSpeed_ = 0;
  int seen_ = 0;  // PlayerSettings::Changes() when last applied
};

}  // namespace ironvale

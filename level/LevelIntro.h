#pragma once
// The short opening of a mission level: shows the intro objects for `delay`
// seconds of game time (so it waits while the scene is frozen behind Play), then
// hides them, starts the objectives tracker and removes itself.
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class Camera;
}

namespace ironvale {

class LevelIntro : public engine::Component {
 public:
  engine::Ref<engine::Camera> Cam;
  std::vector<engine::Ref<engine::GameObject>> ToEnable;  // shown during the intro
  engine::Ref<engine::GameObject> CamDummie;              // optional
  bool DontRotate = false;  // with CamDummie set: the camera takes CamDummie's rotation
  float delay = 0.0f;       // seconds of game time

  void OnEnable() override;
  void EndIt();
};

}  // namespace ironvale

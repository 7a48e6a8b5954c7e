#pragma once
// Slow-motion bullet flight: every frame the own object and the bullet model move
// fixed distances along their own forward axes. Distances are per frame, not per
// second, so the speed in units per second follows the frame rate.
#include "platform/Component.h"
#include "platform/Object.h"

namespace ironvale {

class bulletsloweffect : public engine::Component {
 public:
  float Speed = 0.0f;                        // own object, units per frame
  engine::Ref<engine::GameObject> position;  // the glass target, found by its tag
  engine::Ref<engine::GameObject> bullet;    // the bullet model
  float bulletspeed = 0.0f;                  // bullet, units per frame

  static constexpr const char* kGlassTag = "BreakableGlass";

  void Start() override;
  void Update() override;
};

}  // namespace ironvale

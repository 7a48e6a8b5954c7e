#pragma once
// Spins its object `speed` degrees every frame about the own axis `RotateAxis`
// names. A value outside X, Y and Z (a number written into the scene) turns about
// x, like X.
#include "platform/Component.h"

namespace ironvale {

class FanRotate : public engine::Component {
 public:
  enum class Axis : int { X = 0, Y = 1, Z = 2 };

  float speed = 0.0f;  // degrees per frame
  Axis RotateAxis = Axis::X;

  void Update() override;
};

}  // namespace ironvale

#pragma once
// Spins its object about its own forward (z) axis by a fixed angle every physics
// step while `rotate` is on, so the rate follows the physics step rate and stops
// with the time scale at 0.
#include "platform/Component.h"

namespace ironvale {

class Rotator : public engine::Component {
 public:
  float rotationSpeed = 2.0f;  // degrees per physics step
  bool rotate = false;

  void FixedUpdate() override;
};

}  // namespace ironvale

#pragma once
// Spins its object `speed` degrees about its own x (right) axis every frame; the
// rate depends on the frame rate.
#include "platform/Component.h"

namespace ironvale {

class rotation1 : public engine::Component {
 public:
  float speed = 0.0f;  // degrees per frame

  void Update() override;
};

}  // namespace ironvale

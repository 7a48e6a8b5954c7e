#pragma once
// Spins its object `speed` degrees about its own y (up) axis every frame; the
// rate depends on the frame rate.
#include "platform/Component.h"

namespace ironvale {

class rotation : public engine::Component {
 public:
  float speed = 0.0f;  // degrees per frame

  void Update() override;
};

}  // namespace ironvale

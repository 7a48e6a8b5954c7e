#pragma once
// Spins its object `speed` degrees a second of game time about its own forward
// (z) axis, so it stands still while the time scale is 0; a negative speed turns
// the other way.
#include "platform/Component.h"

namespace ironvale {

class imagerotate : public engine::Component {
 public:
  int speed = 0;  // whole degrees per second

  void Update() override;
};

}  // namespace ironvale

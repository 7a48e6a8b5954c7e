#pragma once
// Spins its object 50 degrees a second of game time about its own up (y) axis.
#include "platform/Component.h"

namespace ironvale {

class ObjectRotaion : public engine::Component {
 public:
  void Update() override;
};

}  // namespace ironvale

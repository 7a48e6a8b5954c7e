#pragma once
// An exit volume: the player entering it reports one kill, so a Kill objective
// can be completed by reaching it. Every collider entering is logged by name.
#include "platform/Component.h"

namespace ironvale {

class successout : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace ironvale

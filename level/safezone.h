#pragma once
// A trigger volume of the space scenes that removes asteroids flying into it.
#include "platform/Component.h"

namespace ironvale {

class safezone : public engine::Component {
 public:
  // The physics layer calls this when a collider enters the zone's trigger.
  void OnTriggerEnter(engine::Collider* other) override;

  // What happens when `other` enters: logged; an "Asteroid" is also switched off
  // and destroyed, anything else is left alone.
  void Enter(engine::GameObject* other);
};

}  // namespace ironvale

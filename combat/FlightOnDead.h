#pragma once
// The game's side of the flight-combat framework's death report: the object's
// DamageManager calls OnDead on it when the hit points run out, while the object
// still exists. This base reacts to nothing; EnemyDead and PlayerDead do.
#include "platform/Component.h"
#include "platform/packages/flight/DeadHandler.h"

namespace ironvale {

class FlightOnDead : public engine::Component, public engine::flight::DeadHandler {
 public:
  // killer: the object that dealt the final damage, or null.
  void OnDead(engine::GameObject* killer) override;
};

}  // namespace ironvale

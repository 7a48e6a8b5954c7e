#pragma once
// The player's aircraft shot down: the scene's GameManager ends the game.
#include "combat/FlightOnDead.h"

namespace ironvale {

class PlayerDead : public FlightOnDead {
 public:
  void OnDead(engine::GameObject* killer) override;
};

}  // namespace ironvale

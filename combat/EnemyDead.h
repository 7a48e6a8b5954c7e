#pragma once
// An enemy shot down: when the player's aircraft made the kill, the scene's
// GameManager is credited with ScoreAdd points and one kill, and the objective
// tracker counts one kill. Kills by anything else change nothing.
#include "combat/FlightOnDead.h"

namespace ironvale {

class EnemyDead : public FlightOnDead {
 public:
  int ScoreAdd = 250;  // the score this kill is worth

  void OnDead(engine::GameObject* killer) override;
};

}  // namespace ironvale

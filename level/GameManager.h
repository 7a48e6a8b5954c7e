#pragma once
// The kill score of the levels flown and fought with the flight-combat framework.
// Score and Killed start at 0 with each scene and only grow.
#include "platform/Component.h"

namespace ironvale {

class GameManager : public engine::Component {
 public:
  int Score = 0;   // set by code: points of all credited kills
  int Killed = 0;  // set by code: number of credited kills

  void Start() override;
  // One credited kill worth `score` points.
  void AddScore(int score);
  // The player is dead: the scene's HUD switches to its dead mode (no HUD, nothing).
  void GameOver();
};

}  // namespace ironvale

#pragma once
// What the prize wheel adds to the mini-games package: a round needs the coins it
// costs (at least 100), a wheel round also a try; an allowed round is charged; a reset
// reloads the rewarded video and spends the free-turn button; a full treasure slot
// pays coins.
#include "platform/packages/minigames/MiniGames.h"

namespace ironvale {

class PrizeWheelRules : public engine::minigames::MiniGameHooks {
 public:
  bool RoundAffordable(engine::minigames::MiniGame_Controller& game) override;
  bool RoundPermitted(engine::minigames::MiniGame_Controller& game) override;
  void RoundStarting(engine::minigames::MiniGame_Controller& game) override;
  void GameReset(engine::minigames::MiniGame_Controller& game) override;
  void TreasureOpened(engine::minigames::TreasureGame& game, bool fullReward) override;

  // The one set the game installs.
  static PrizeWheelRules& Get();

  // Reports "Spin", "GetFreeTurn" once per frame. The scene's free-turn button
  // resets the wheel's tries and the shown game together, and each reset reports
  // the free turn: one press is one report.
  static void ReportFreeTurn();
};

}  // namespace ironvale

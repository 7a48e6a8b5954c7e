/*
 * Each enable pays one OnWinCoins reward through the live Coins_manager; without one it logs an
 * error and pays nothing.
 */
#include "monetization/GiveReward.h"

#include "monetization/Coins_manager.h"
#include "platform/Engine.h"

namespace ironvale {

void GiveReward::OnEnable() {
  if (Coins_manager* cm = Coins_manager::instance.get())
    cm->OnWinCoins();
  else
    engine::Debug::LogError("GiveReward: no Coins_manager in the scene");
}

}  // namespace ironvale

/*
 * Gates, charges and rewards mini-game rounds through the package's hooks. The two checks only
 * show a notice and refuse; the charge comes later, in RoundStarting. The scene's managers are
 * looked up at each call, and an absent one drops its rule instead of blocking play.
 */
#include "monetization/PrizeWheelRules.h"

#include <algorithm>
#include <memory>

#include "monetization/Coins_manager.h"
#include "monetization/CustomAnalytics.h"
#include "monetization/FortuneWheelManager.h"
#include "monetization/MiniGamesAds.h"
#include "monetization/RewardedVideo.h"
#include "monetization/TryManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/sdk/AdSdk.h"
#include "platform/ui/Button.h"

namespace ironvale {

using engine::Debug;
using engine::minigames::GameKind;
using engine::minigames::MiniGame_Controller;

PrizeWheelRules& PrizeWheelRules::Get() {
  static PrizeWheelRules rules;
  return rules;
}

// With the minimum at 100, a round costing 30 still needs 100 coins and one costing 250 needs 250;
// a balance equal to the larger figure passes.
bool PrizeWheelRules::RoundAffordable(MiniGame_Controller&) {
  Coins_manager* cm = Coins_manager::instance.get();
  if (!cm) return true;  // no economy in this scene: nothing to charge
  // At least 100, and never less than the round costs (the balance stays >= 0).
  if (cm->coins < std::max(Coins_manager::kRoundMinimum, cm->RoundCost())) {
    cm->NotEnoughCoins();
    return false;
  }
  return true;
}

bool PrizeWheelRules::RoundPermitted(MiniGame_Controller& game) {
  if (game.kind() != GameKind::Wheel) return true;
  TryManager* tries = engine::FindObjectOfType<TryManager>();
  // Without a TryManager the wheel has no limit on tries.
  if (!tries || tries->Tries >= 1) return true;
  // Any link on the way to the panel may be missing; the round is refused all the same.
  if (Coins_manager* cm = Coins_manager::instance.get())
    if (FortuneWheelManager* wheel = cm->FortuneWheelManager.get())
      if (engine::GameObject* panel = wheel->NotEnoughTries.get()) panel->SetActive(true);
  return false;
}

// Tests nothing again, so it relies on both checks having passed.
void PrizeWheelRules::RoundStarting(MiniGame_Controller& game) {
  if (Coins_manager* cm = Coins_manager::instance.get()) cm->TaptoSpin();
  if (game.kind() == GameKind::Wheel)
    if (TryManager* tries = engine::FindObjectOfType<TryManager>()) tries->OnSpin();
}

void PrizeWheelRules::GameReset(MiniGame_Controller&) {
  RewardedVideo* rv = engine::FindObjectOfType<RewardedVideo>();
  if (!rv) return;
  // Uses RewardNo as the placement and bypasses the facade, which would take the scene's build
  // index.
  engine::sdk::AdSdk::LoadRewarded(RewardedVideo::RewardNo);
  Debug::Log("Reload RewardedVideo Reset Game ");
  // The ad facade's onRewardedVideoAdCompleted enables it again when IsGetFreeTurn is set.
  if (engine::Button* b = rv->FreeTurnButton.get()) b->interactable = false;
  ReportFreeTurn();
}

namespace {
// The frame of the engine's last free-turn report.
struct FreeTurnReported final : engine::EngineModule {
  // Matches no frame, so the first report goes through.
  int frame = -1;
};
}  // namespace

// Two resets in frame 120 give one report: the first stores 120, the second finds it and returns.
// Without an engine there is no frame to compare, and each call reports.
void PrizeWheelRules::ReportFreeTurn() {
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) {
    auto* last = e->GetModule<FreeTurnReported>();
    if (!last) last = e->AddModule(std::make_unique<FreeTurnReported>());
    if (last->frame == e->time().frameCount) return;
    last->frame = e->time().frameCount;
  }
  CustomAnalytics::logLevelStarted("Spin", "GetFreeTurn");
}

void PrizeWheelRules::TreasureOpened(engine::minigames::TreasureGame&, bool fullReward) {
  if (!fullReward) {
    Debug::Log("Empty Reward");
    return;
  }
  Debug::Log("Full Reward");
  Coins_manager* cm = Coins_manager::instance.get();
  if (!cm) return;
  // Read before OnWinCoins runs. The interstitial needs exactly 3; the coins are paid with or
  // without it.
  if (cm->no == 3) {
    Debug::Log("Count " + std::to_string(cm->no));
    if (MiniGamesAds* ads = engine::FindObjectOfType<MiniGamesAds>()) ads->ShowInterstitial();
  }
  cm->OnWinCoins();
}

}  // namespace ironvale

/*
 * Converts all diamonds and gems to coins in one step and brings the store, the manager and the
 * labels into line. OnEnable finds the wheel and fills the panel's counts; onExchange then works
 * from the Coins_manager balances, not from the shown texts. It ends by loading a rewarded video
 * and locking the exchange button.
 */
#include "monetization/ExchangeCoins.h"

#include "monetization/Coins_manager.h"
#include "monetization/CustomAnalytics.h"
#include "monetization/FortuneWheelManager.h"
#include "monetization/RewardedVideo.h"
#include "platform/Engine.h"
#include "platform/sdk/AdSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ironvale {

using engine::Debug;
using engine::PlayerPrefs;

void ExchangeCoins::OnEnable() {
  // Looked up on each enable; it may find none, and onExchange then skips the wheel's labels and
  // amounts.
  FortuneWheelManager = engine::Ref<ironvale::FortuneWheelManager>(
      engine::FindObjectOfType<ironvale::FortuneWheelManager>());
  if (Coins_manager* cm = Coins_manager::instance.get()) {
    if (Diamonds) Diamonds->text = std::to_string(cm->diamonds);
    if (Crystals) Crystals->text = std::to_string(cm->Gems);
  }
  IsExchangeCoins = true;
  Debug::Log("IsExchangeCoins Enabled  ");
}

void ExchangeCoins::OnDisable() { IsExchangeCoins = false; }

// With nothing to exchange the total is 0 and the remaining steps still run, including the video
// load and the button lock.
void ExchangeCoins::onExchange() {
  Coins_manager* cm = Coins_manager::instance.get();
  if (!cm) {
    Debug::LogError("ExchangeCoins: no Coins_manager in the scene");
    return;
  }
  // Clamped like every balance: stored counts may be anything.
  exchanged_diamonds = AddBalance(0, static_cast<long long>(cm->diamonds) * kCoinsPerDiamond);
  exchanged_gems = AddBalance(0, static_cast<long long>(cm->Gems) * kCoinsPerGem);
  // 3 diamonds and 5 gems give 150 + 100 = 250. Both parts may already be at the int limit, so
  // their sum is clamped too.
  total_coins = AddBalance(exchanged_diamonds, exchanged_gems);

  cm->coins = AddBalance(cm->coins, total_coins);
  PlayerPrefs::SetInt("Coins", cm->coins);
  PlayerPrefs::SetInt("Diamonds", 0);
  PlayerPrefs::SetInt("Gems", 0);

  const std::string coins = std::to_string(cm->coins);
  if (showed_text) showed_text->text = coins + " Coins You Get After Exchanging";
  if (ironvale::FortuneWheelManager* wheel = FortuneWheelManager.get()) {
    if (wheel->CurrentCoinsText) wheel->CurrentCoinsText->text = coins;
    if (wheel->Gems) wheel->Gems->text = "0";
    if (wheel->Diamonds) wheel->Diamonds->text = "0";
    // The shown amounts follow, so the next spin or count-up starts from here.
    wheel->CurrentCoinsAmount = wheel->PreviousCoinsAmount = cm->coins;
    wheel->CurrentAmountGems = wheel->PreviousAmountGems = 0;
    wheel->CurrentAmountDiamonds = wheel->PreviousAmountDiamonds = 0;
  }
  // Cleared only after the totals are computed. If these fields kept their values, the next
  // exchange would pay for the same gems and diamonds again, whatever the store says.
  cm->Gems = 0;
  cm->diamonds = 0;
  if (Diamonds) Diamonds->text = "0";
  if (Crystals) Crystals->text = "0";

  if (RewardedVideo* rv = engine::FindObjectOfType<RewardedVideo>()) {
    engine::sdk::AdSdk::LoadRewarded(RewardedVideo::RewardNo);
    Debug::Log("Reload RewardedVideo Exchange");
    if (engine::Button* b = rv->ExchnageCoinsButton.get()) b->interactable = false;
  }
  // Goes out as the event "level_started_Coins_Exchange".
  CustomAnalytics::logLevelStarted("Coins", "Exchange");
}

}  // namespace ironvale

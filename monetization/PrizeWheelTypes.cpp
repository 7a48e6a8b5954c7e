/*
 * Makes the prize-wheel components known to the engine's registry, so that their fields and
 * operations can be reached by name. RegisterPrizeWheelTypes installs the round rules and then
 * registers the components one by one, each with a function that lists its members on a typed
 * builder: the longer lists are the Reflect functions, the short ones are written in place.
 * Lookups depend on the strings, not on the C++ names, so a string has to stay as it is when its
 * member is renamed.
 */
#include "monetization/PrizeWheelTypes.h"

#include "monetization/Coins_manager.h"
#include "monetization/ExchangeCoins.h"
#include "monetization/FortuneWheelManager.h"
#include "monetization/GetFreeTurn.h"
#include "monetization/GiveReward.h"
#include "monetization/Handling.h"
#include "monetization/PlayerPrefManager.h"
#include "monetization/PrioritiesWheel.h"
#include "monetization/PrizeWheelRules.h"
#include "monetization/RewardedVideo.h"
#include "monetization/Spin_wheel_1.h"
#include "monetization/TryManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/media/Animator.h"
#include "platform/packages/minigames/MiniGames.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ironvale {
namespace {

using engine::kCodeSet;

// A member missing from this chain still compiles but cannot be reached by name, so a new field or
// operation needs its own entry.
void ReflectCoinsManager(engine::TypeBuilder<Coins_manager>& t) {
  using C = Coins_manager;
  // kCodeSet goes with values that code writes during play, such as string1 and string2, which
  // PrioritiesWheel fills with sector tags.
  t.Field("coins", &C::coins, kCodeSet)
      .Field("diamonds", &C::diamonds, kCodeSet)
      .Field("Gems", &C::Gems, kCodeSet)
      .Field("FortuneWheelManager", &C::FortuneWheelManager)
      .Field("string1", &C::string1, kCodeSet)
      .Field("string2", &C::string2, kCodeSet)
      .Field("Games", &C::Games)
      .Field("No_Enough_Coins", &C::No_Enough_Coins)
      .Field("no", &C::no, kCodeSet)
      .Op("TaptoSpin", &C::TaptoSpin)
      .Op("OnWinCoins", &C::OnWinCoins)
      .Op("OnWinDiamonds", &C::OnWinDiamonds)
      .Op("OnWin10Diamonds", &C::OnWin10Diamonds)
      .Op("OnWinGems", &C::OnWinGems)
      .Op("ActiveGame", &C::ActiveGame)
      .Op("NotEnoughCoins", &C::NotEnoughCoins)
      .Op("compare", &C::compare);
}

void ReflectFortuneWheel(engine::TypeBuilder<FortuneWheelManager>& t) {
  using F = FortuneWheelManager;
  // NotEnoughTries is a panel, not a count: PrizeWheelRules::RoundPermitted switches it on when no
  // try is left. The Current and Previous amounts carry kCodeSet while TurnCost does not, so a new
  // field needs the same choice between a running value and a setting.
  t.Field("NotEnoughTries", &F::NotEnoughTries)
      .Field("_isStarted", &F::_isStarted, kCodeSet)
      .Field("_sectorsAngles", &F::_sectorsAngles, kCodeSet)
      .Field("_finalAngle", &F::_finalAngle, kCodeSet)
      .Field("_startAngle", &F::_startAngle, kCodeSet)
      .Field("_currentLerpRotationTime", &F::_currentLerpRotationTime, kCodeSet)
      .Field("TurnButton", &F::TurnButton)
      .Field("Circle", &F::Circle)
      .Field("CoinsDeltaText", &F::CoinsDeltaText)
      .Field("CurrentCoinsText", &F::CurrentCoinsText)
      .Field("TurnCost", &F::TurnCost)
      .Field("CurrentCoinsAmount", &F::CurrentCoinsAmount, kCodeSet)
      .Field("PreviousCoinsAmount", &F::PreviousCoinsAmount, kCodeSet)
      .Field("Diamonds", &F::Diamonds)
      .Field("Gems", &F::Gems)
      .Field("CurrentAmountGems", &F::CurrentAmountGems, kCodeSet)
      .Field("PreviousAmountGems", &F::PreviousAmountGems, kCodeSet)
      .Field("CurrentAmountDiamonds", &F::CurrentAmountDiamonds, kCodeSet)
      .Field("PreviousAmountDiamonds", &F::PreviousAmountDiamonds, kCodeSet)
      .Field("SpinCount", &F::SpinCount, kCodeSet)
      .Op("TurnWheel", &F::TurnWheel)
      .Op("RewardCoins", &F::RewardCoins)
      .Op("GiveAwardByAngle", &F::GiveAwardByAngle)
      .Op("UpdateCoinsAmount", &F::UpdateCoinsAmount)
      .Op("UpdateDiamondsAmount", &F::UpdateDiamondsAmount)
      .Op("UpdateGemsAmount", &F::UpdateGemsAmount)
      .Op("HideCoinsDelta", &F::HideCoinsDelta);
}

void ReflectTryManager(engine::TypeBuilder<TryManager>& t) {
  // Tries is the running count that RoundPermitted compares with 1, hence the flag; IntialTries
  // goes without it.
  t.Field("Tries", &TryManager::Tries, kCodeSet)
      .Field("IntialTries", &TryManager::IntialTries)
      .Field("once", &TryManager::once, kCodeSet)
      .Op("OnSpin", &TryManager::OnSpin)
      .Op("BoolTrue", &TryManager::BoolTrue)
      .Op("ResetTries", &TryManager::ResetTries);
}

void ReflectExchange(engine::TypeBuilder<ExchangeCoins>& t) {
  using E = ExchangeCoins;
  // FortuneWheelManager has kCodeSet here but not in Coins_manager, so the two entries of that
  // name are not interchangeable.
  t.Field("Diamonds", &E::Diamonds)
      .Field("Crystals", &E::Crystals)
      .Field("showed_text", &E::showed_text)
      .Field("exchanged_diamonds", &E::exchanged_diamonds, kCodeSet)
      .Field("exchanged_gems", &E::exchanged_gems, kCodeSet)
      .Field("total_coins", &E::total_coins, kCodeSet)
      .Field("FortuneWheelManager", &E::FortuneWheelManager, kCodeSet)
      .Op("onExchange", &E::onExchange);
}

}  // namespace

void RegisterPrizeWheelTypes(engine::Registry& r) {
  // Passes the address of the static inside Get(), which lasts until the program ends, so the
  // package can hold the pointer without owning it.
  engine::minigames::SetHooks(&PrizeWheelRules::Get());

  r.Component<Coins_manager>("Coins_manager", ReflectCoinsManager);
  // Statics belong to no instance, so they are registered apart from the builder's fields, with
  // the type's name written into the string.
  r.StaticField("Coins_manager.MiniGamesIndex", &Coins_manager::MiniGamesIndex);
  // Gives the name of the object that carries the manager, or null when there is no manager or it
  // sits on no object. The pointer is tested first because the name is reached through it.
  r.StaticProperty("Coins_manager.instance", [] {
    Coins_manager* c = Coins_manager::instance.get();
    return c && c->gameObject() ? engine::Json(c->gameObject()->name()) : engine::Json(nullptr);
  });
  r.Component<FortuneWheelManager>("FortuneWheelManager", ReflectFortuneWheel);
  r.Component<TryManager>("TryManager", ReflectTryManager);
  // The unary plus turns a lambda without captures into a plain function pointer, the same kind of
  // argument as the Reflect functions. A lambda that captured something would not compile here.
  r.Component<PrioritiesWheel>(
      "PrioritiesWheel", +[](engine::TypeBuilder<PrioritiesWheel>& t) {
        // A bool that selects the symbol to fill, unlike the string of the same name in
        // Coins_manager.
        t.Field("string1", &PrioritiesWheel::string1);
      });
  r.Component<Spin_wheel_1>(
      "Spin_wheel_1", +[](engine::TypeBuilder<Spin_wheel_1>& t) {
        t.Field("diamonds_Spin_wheel", &Spin_wheel_1::diamonds_Spin_wheel)
            .Field("random_spinwheel", &Spin_wheel_1::random_spinwheel)
            .Field("WheelStar", &Spin_wheel_1::WheelStar);
      });
  r.Component<ExchangeCoins>("ExchangeCoins", ReflectExchange);
  // The ad facade reads this flag and IsGetFreeTurn when a rewarded video completes, to choose
  // which buttons to re-arm.
  r.StaticField("ExchangeCoins.IsExchangeCoins", &ExchangeCoins::IsExchangeCoins);
  r.Component<GetFreeTurn>(
      "GetFreeTurn",
      +[](engine::TypeBuilder<GetFreeTurn>& t) { t.Op("LoadScene", &GetFreeTurn::LoadScene); });
  r.StaticField("GetFreeTurn.IsGetFreeTurn", &GetFreeTurn::IsGetFreeTurn);
  r.Component<RewardedVideo>(
      "RewardedVideo", +[](engine::TypeBuilder<RewardedVideo>& t) {
        // These are the two buttons the facade re-arms; GameReset also turns FreeTurnButton off.
        t.Field("ExchnageCoinsButton", &RewardedVideo::ExchnageCoinsButton)
            .Field("FreeTurnButton", &RewardedVideo::FreeTurnButton)
            .Op("OnShowRewardedVideo", &RewardedVideo::OnShowRewardedVideo);
      });
  // GameReset passes this value to the SDK as the placement of the video it reloads.
  r.StaticField("RewardedVideo.RewardNo", &RewardedVideo::RewardNo);
  // Registered without a member list, so the type is known by name but no field or operation is
  // listed for it.
  r.Component<GiveReward>("GiveReward");
  r.Component<PlayerPrefManager>(
      "PlayerPrefManager", +[](engine::TypeBuilder<PlayerPrefManager>& t) {
        // SetGameReward is not listed, so by name each currency is changed through its own
        // one-argument setter. As in the class itself, these setters add to the balance.
        t.Op("SetGameCoins", &PlayerPrefManager::SetGameCoins)
            .Op("SetGameDiamonds", &PlayerPrefManager::SetGameDiamonds)
            .Op("SetGameGems", &PlayerPrefManager::SetGameGems)
            .Op("GetGameCoins", &PlayerPrefManager::GetGameCoins)
            .Op("GetGameDiamonds", &PlayerPrefManager::GetGameDiamonds)
            .Op("GetGameGems", &PlayerPrefManager::GetGameGems);
      });
  r.Component<Handling>(
      "Handling", +[](engine::TypeBuilder<Handling>& t) {
        t.Field("panel", &Handling::panel)
            .Field("anim", &Handling::anim)
            .Op("swtich", &Handling::swtich)
            .Op("swtichCancel", &Handling::swtichCancel)
            .Op("on_go", &Handling::on_go);
      });
}

}  // namespace ironvale

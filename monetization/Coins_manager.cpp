/*
 * Holds the three balances in memory, writes each change to PlayerPrefs at once and hands the old
 * and new value to the wheel, whose label counts between them. Start has to run before anything is
 * charged or paid, because it loads the stored values that later changes are added to. TaptoSpin
 * charges a round, and compare pays it out from the two symbols. With no wheel set, balances still
 * change and are stored; only the labels are skipped.
 */
#include "monetization/Coins_manager.h"

#include <climits>

#include "monetization/FortuneWheelManager.h"
#include "monetization/MiniGamesAds.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"

namespace ironvale {

using engine::Debug;
using engine::PlayerPrefs;

// Widening a to 64 bits lets two int-sized values add without overflow before the clamp:
// 2147483647 + 100 stays 2147483647, and 30 + -50 gives 0.
int AddBalance(int a, long long b) {
  long long v = static_cast<long long>(a) + b;
  if (v < 0) v = 0;
  if (v > INT_MAX) v = INT_MAX;
  return static_cast<int>(v);
}

namespace {

void ShowInterstitialIfAny() {
  if (MiniGamesAds* ads = engine::FindObjectOfType<MiniGamesAds>()) ads->ShowInterstitial();
}

void SetLabel(const engine::Ref<engine::Text>& label, int value) {
  if (label) label->text = std::to_string(value);
}

}  // namespace

void Coins_manager::Awake() { instance = engine::Ref<Coins_manager>(this); }

void Coins_manager::OnDestroy() {
  // Only the registered manager clears the reference. If another one has already replaced it in
  // Awake, that one must stay reachable.
  if (instance.get() == this) instance.reset();
}

void Coins_manager::Start() {
  const int count = static_cast<int>(Games.size());
  // A forced index is taken unchecked here; ActiveGame rejects one that lies outside Games.
  no = MiniGamesIndex != -1 ? MiniGamesIndex : engine::Random::Range(0, count);
  ActiveGame();

  ironvale::FortuneWheelManager* wheel = FortuneWheelManager.get();
  if (PlayerPrefs::GetInt("first_time") != 0) {
    diamonds = PlayerPrefs::GetInt("Diamonds");
    coins = PlayerPrefs::GetInt("Coins");
    Gems = PlayerPrefs::GetInt("Gems");
    if (wheel) {
      // Previous and Current are set alike, so the loaded balance shows at once and a later
      // count-up starts from it.
      wheel->CurrentCoinsAmount = wheel->PreviousCoinsAmount = coins;
      wheel->CurrentAmountGems = wheel->PreviousAmountGems = Gems;
      wheel->CurrentAmountDiamonds = wheel->PreviousAmountDiamonds = diamonds;
      SetLabel(wheel->CurrentCoinsText, coins);
      SetLabel(wheel->Gems, Gems);
      SetLabel(wheel->Diamonds, diamonds);
    }
  } else {
    PlayerPrefs::SetInt("first_time", 1);
    coins = AddBalance(coins, 2000);
    PlayerPrefs::SetInt("Coins", coins);
    if (wheel) {
      wheel->CurrentCoinsAmount = wheel->PreviousCoinsAmount = coins;
      SetLabel(wheel->CurrentCoinsText, coins);
    }
  }
}

int Coins_manager::RoundCost() const {
  if (no == 4) return kTwoWheelCost;
  const ironvale::FortuneWheelManager* wheel = FortuneWheelManager.get();
  return wheel ? wheel->TurnCost : 0;
}

// Call it after coins has changed: previous is where the label starts counting, coins where it
// ends.
void Coins_manager::ShowCoins(int previous) {
  ironvale::FortuneWheelManager* wheel = FortuneWheelManager.get();
  if (!wheel) return;
  wheel->PreviousCoinsAmount = previous;
  wheel->CurrentCoinsAmount = coins;
  wheel->StartCoinsCount();
}

// Leaves the wheel's amounts alone, so each caller updates them: ShowCoins here, TurnWheel and
// RewardCoins on the wheel.
void Coins_manager::AddCoins(int delta) {
  coins = AddBalance(coins, delta);
  PlayerPrefs::SetInt("Coins", coins);
}

void Coins_manager::TaptoSpin() {
  // Taken before the charge, as the count-up needs the old value: 120 coins in game 4 count down
  // from 120 to 70.
  const int previous = coins;
  AddCoins(-RoundCost());
  ShowCoins(previous);
}

void Coins_manager::OnWinCoins() {
  const int win = engine::Random::Range(100, 1500);
  const int previous = coins;
  AddCoins(win);
  ShowCoins(previous);
}

void Coins_manager::WinDiamonds(int amount, const char* line) {
  Debug::Log(line);
  ironvale::FortuneWheelManager* wheel = FortuneWheelManager.get();
  const int previous = diamonds;
  diamonds = AddBalance(diamonds, amount);
  PlayerPrefs::SetInt("Diamonds", diamonds);
  // The reward is already stored at this point, so a scene without a wheel loses only the
  // animation.
  if (!wheel) return;
  wheel->PreviousAmountDiamonds = previous;
  wheel->CurrentAmountDiamonds = diamonds;
  wheel->StartDiamondsCount();
}

void Coins_manager::OnWinDiamonds() { WinDiamonds(1, "here diamonds"); }
void Coins_manager::OnWin10Diamonds() { WinDiamonds(10, "here 10 diamonds"); }

void Coins_manager::OnWinGems() {
  Debug::Log("here gems");
  ironvale::FortuneWheelManager* wheel = FortuneWheelManager.get();
  const int previous = Gems;
  Gems = AddBalance(Gems, 10);
  PlayerPrefs::SetInt("Gems", Gems);
  if (!wheel) return;
  wheel->PreviousAmountGems = previous;
  wheel->CurrentAmountGems = Gems;
  wheel->StartGemsCount();
}

void Coins_manager::ActiveGame() {
  // This also stops an empty Games list, for which no index can pass.
  if (no < 0 || no >= static_cast<int>(Games.size())) {
    Debug::LogError("Coins_manager: no mini-game " + std::to_string(no) + " among " +
                    std::to_string(Games.size()));
    return;
  }
  // A missing game costs one line, not the rest of the scene start.
  if (engine::GameObject* game = Games[static_cast<size_t>(no)].get())
    game->SetActive(true);
  else
    Debug::LogError("Coins_manager: mini-game " + std::to_string(no) + " is not set");
}

void Coins_manager::NotEnoughCoins() {
  if (No_Enough_Coins) No_Enough_Coins->SetActive(true);
}

void Coins_manager::compare() {
  ironvale::FortuneWheelManager* wheel = FortuneWheelManager.get();
  const int spins = wheel ? wheel->SpinCount : 0;
  Debug::LogError("Count " + std::to_string(spins));
  Debug::Log("Better Luck Next Time");
  // SpinCount is raised only at the end of compare, so this sees the count before the current
  // round. The wheel's own awards raise the same counter.
  if (spins == 1 && no == 4) {
    Debug::LogError("Count " + std::to_string(no));
    ShowInterstitialIfAny();
  }
  if (string1 == string2) {
    if (string1 == "Jewels") {
      OnWinGems();
    } else if (string1 == "Coins") {
      OnWinCoins();
    } else if (string1 == "Gift") {
      if (engine::Random::Range(0, 2) == 0)
        OnWinCoins();
      else
        OnWinGems();
    } else {
      // Any other matching pair pays all three: random coins, 10 gems and 1 diamond. Symbols that
      // differ pay nothing.
      OnWinCoins();
      OnWinGems();
      OnWinDiamonds();
    }
  }
  if (wheel) wheel->SpinCount += 1;
}

}  // namespace ironvale

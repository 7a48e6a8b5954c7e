#pragma once
// The prize-wheel scene's economy: the coin, diamond and gem balances (mirrored from
// the store and written through on every change), the first-visit grant, the
// mini-game picked for this visit and the rewards the mini-games pay.
//
// Scene wiring: one per scene; FortuneWheelManager is the wheel that shows the
// balances, Games the mini-game objects (all inactive; one is switched on when the
// scene starts), No_Enough_Coins the panel shown when a round costs more than the
// player has.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class GameObject;
}

namespace ironvale {

class FortuneWheelManager;

class Coins_manager : public engine::Component {
 public:
  // Balances, mirrored from "Coins", "Diamonds" and "Gems".
  int coins = 0;
  int diamonds = 0;
  int Gems = 0;
  // The live manager of the loaded scene.
  static inline engine::Ref<Coins_manager> instance;
  engine::Ref<ironvale::FortuneWheelManager> FortuneWheelManager;
  // The two symbols compare() matches (filled by the pointers of a two-wheel game).
  std::string string1;
  std::string string2;
  std::vector<engine::Ref<engine::GameObject>> Games;
  engine::Ref<engine::GameObject> No_Enough_Coins;
  // Forced mini-game index; -1 picks one at random.
  static inline int MiniGamesIndex = -1;
  // Index of the active mini-game.
  int no = 0;

  // A round of a mini-game needs at least this many coins.
  static constexpr int kRoundMinimum = 100;
  // The two-wheel game (index 4) charges this instead of the wheel's TurnCost.
  static constexpr int kTwoWheelCost = 50;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Charges one mini-game round.
  void TaptoSpin();
  // What a round of the active game costs.
  int RoundCost() const;
  void OnWinCoins();
  void OnWinDiamonds();
  void OnWin10Diamonds();
  void OnWinGems();
  void ActiveGame();
  void NotEnoughCoins();
  void compare();

  // Spends or adds coins (never below 0 or past the int range) and stores them; the
  // wheel's labels follow. Used by the wheel's own spin and award.
  void AddCoins(int delta);

 private:
  void ShowCoins(int previous);
  void WinDiamonds(int amount, const char* line);
};

// a + b kept inside [0, INT_MAX]: balances come from a file that may hold anything.
int AddBalance(int a, long long b);

}  // namespace ironvale

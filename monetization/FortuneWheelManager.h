#pragma once
// The prize wheel's own spinning wheel and the balance labels.
//
// TurnWheel (bound to TurnButton) charges TurnCost, sends the wheel five full turns
// plus a random one of its 12 sectors backwards and eases it to a stop over 4 s
// (t' = t^3 (t (6t - 15) + 10)); where it stops decides the award. The button is
// greyed (alpha 0.5, not interactable) while the wheel turns and whenever the coins
// shown are below TurnCost.
//
// The labels count up from the old to the new value over 0.5 s of game time.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace ironvale {

class FortuneWheelManager : public engine::Component {
 public:
  static constexpr int kSectorCount = 12;
  static constexpr float kSpinSeconds = 4.0f;
  static constexpr float kCountSeconds = 0.5f;
  static constexpr float kFullTurns = 1800.0f;  // five turns before the sector

  engine::Ref<engine::GameObject> NotEnoughTries;
  bool _isStarted = false;
  std::vector<float> _sectorsAngles;
  float _finalAngle = 0;
  float _startAngle = 0;
  float _currentLerpRotationTime = 0;
  engine::Ref<engine::Button> TurnButton;
  engine::Ref<engine::GameObject> Circle;
  engine::Ref<engine::Text> CoinsDeltaText;
  engine::Ref<engine::Text> CurrentCoinsText;
  int TurnCost = 300;
  int CurrentCoinsAmount = 0;
  int PreviousCoinsAmount = 0;
  engine::Ref<engine::Text> Diamonds;
  engine::Ref<engine::Text> Gems;
  int CurrentAmountGems = 0;
  int PreviousAmountGems = 0;
  int CurrentAmountDiamonds = 0;
  int PreviousAmountDiamonds = 0;
  int SpinCount = 0;

  void Awake() override;
  void Update() override;

  void TurnWheel();
  void RewardCoins(int awardCoins);
  // The award for the integer part of _startAngle, then RewardCoins.
  void GiveAwardByAngle();
  // Coins for a resting angle (0, -30, ..., -330; anything else 300).
  static int AwardForAngle(int angle);
  // The eased share of the spin at time share t (0..1).
  static float Ease(float t);
  // A label value while counting: the general number format ("1975", "1987.5").
  static std::string FormatCount(float value);

  // Count-ups from the previous to the current amount; starting one replaces the
  // one of the same label still running.
  void StartCoinsCount();
  void StartDiamondsCount();
  void StartGemsCount();
  engine::Routine UpdateCoinsAmount();
  engine::Routine UpdateDiamondsAmount();
  engine::Routine UpdateGemsAmount();
  engine::Routine HideCoinsDelta();

 private:
  void ApplyRotation();
  void ShowDelta(const std::string& text);
};

}  // namespace ironvale

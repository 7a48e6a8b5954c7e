/*
 * Runs a spin across frames and animates the balance labels. TurnWheel checks tries and coins,
 * charges, picks the final angle and sets _isStarted; Update then turns Circle until the time is
 * up, keeps the resting angle in _startAngle and pays the award. Coins go through Coins_manager
 * when there is one, and CurrentCoinsAmount copies its balance. Each label has a Previous and a
 * Current amount, and a coroutine named for that label counts from one to the other.
 */
#include "monetization/FortuneWheelManager.h"

#include <cmath>
#include <cstdio>

#include "monetization/Coins_manager.h"
#include "monetization/MiniGamesAds.h"
#include "monetization/TryManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ironvale {

using engine::Debug;

namespace {

// One count-up: the label runs from *previous to *current over kCountSeconds of game
// time, then settles on *current and *previous catches up.
engine::Routine CountUp(engine::Ref<engine::Text> label, int* previous, const int* current) {
  // Both pointers lead to fields of the manager and are read anew each frame, so a changed target
  // is followed mid-count. From 2000 to 1700, the label reads 1850 after 0.25 s. *previous moves
  // only at the end, so a count stopped early leaves it at the old value.
  float elapsed = 0;
  while (elapsed < FortuneWheelManager::kCountSeconds) {
    if (label)
      label->text = FortuneWheelManager::FormatCount(
          engine::Mathf::Lerp(static_cast<float>(*previous), static_cast<float>(*current),
                              elapsed / FortuneWheelManager::kCountSeconds));
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  *previous = *current;
  // Written from the integer, because the running values pass through float and seven digits and
  // may be rounded.
  if (label) label->text = std::to_string(*current);
}

}  // namespace

void FortuneWheelManager::Awake() {
  PreviousCoinsAmount = CurrentCoinsAmount;
  if (CurrentCoinsText) CurrentCoinsText->text = std::to_string(CurrentCoinsAmount);
  // The scene may be opened from a frozen one.
  engine::Time::SetTimeScale(1.0f);
}

// Ease(0) = 0, Ease(0.5) = 0.5 and Ease(1) = 1, with zero slope at both ends, so the wheel starts
// and stops gently.
float FortuneWheelManager::Ease(float t) { return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f); }

// Matches exact multiples of 30 in the range a negative remainder can take, from 0 down to -330.
int FortuneWheelManager::AwardForAngle(int angle) {
  switch (angle) {
    case 0:
      return 1000;
    case -30:
      return 100;
    case -60:
      return 300;
    case -90:
      return 700;
    case -120:
      return 100;
    case -150:
      return 200;
    case -180:
      return 900;
    case -210:
      return 100;
    case -240:
      return 300;
    case -270:
      return 500;
    case -300:
      return 100;
    case -330:
      return 200;
    default:
      return 300;
  }
}

std::string FortuneWheelManager::FormatCount(float value) {
  // Seven significant digits, trailing zeros dropped.
  char buf[32];
  // Seven digits with sign, point and exponent fit easily in 32 characters.
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

void FortuneWheelManager::TurnWheel() {
  // One spin at a time: a second tap in the same frame must not charge twice.
  if (_isStarted) return;
  TryManager* tries = engine::FindObjectOfType<TryManager>();
  // Without a TryManager in the scene, spins are limited by coins alone.
  if (tries && tries->Tries < 1) {
    if (NotEnoughTries) NotEnoughTries->SetActive(true);
    return;
  }
  // A refused spin costs no try: the coins are checked before the try is counted.
  if (CurrentCoinsAmount < TurnCost) return;
  if (tries) tries->OnSpin();

  _currentLerpRotationTime = 0;
  _sectorsAngles.clear();
  // Fills in 30, 60, ... 360, one angle per sector; the list is cleared first so that it never
  // grows past 12.
  for (int i = 1; i <= kSectorCount; ++i) _sectorsAngles.push_back(30.0f * static_cast<float>(i));
  const float picked = _sectorsAngles[static_cast<size_t>(engine::Random::Range(0, kSectorCount))];
  _isStarted = true;

  // Saved before the charge, so the label counts down from the old balance.
  PreviousCoinsAmount = CurrentCoinsAmount;
  if (Coins_manager* cm = Coins_manager::instance.get()) {
    cm->AddCoins(-TurnCost);  // stored at once; the label follows
    CurrentCoinsAmount = cm->coins;
  } else {
    CurrentCoinsAmount -= TurnCost;
  }
  // Negative, so the wheel turns backwards: a picked 90 gives -(90 + 1800) = -1890.
  _finalAngle = -(picked + kFullTurns);

  ShowDelta("-" + std::to_string(TurnCost));
  // A timer left from an earlier text would otherwise hide this one too soon.
  StopCoroutine("HideCoinsDelta");
  StartCoroutine(HideCoinsDelta(), "HideCoinsDelta");
  StartCoinsCount();
}

void FortuneWheelManager::Update() {
  // Worked out before the end of a spin is handled below, so the button comes back on the frame
  // after the wheel stops.
  const bool ready = !_isStarted && CurrentCoinsAmount >= TurnCost;
  if (engine::Button* b = TurnButton.get()) {
    b->interactable = ready;
    if (auto* image = b->GetComponent<engine::Image>())
      image->color = engine::Color(1, 1, 1, ready ? 1.0f : 0.5f);
  }
  if (!_isStarted) return;

  _currentLerpRotationTime += engine::Time::deltaTime();
  const float z = Circle ? Circle->transform()->localEulerAngles().z : 0.0f;
  if (_currentLerpRotationTime > kSpinSeconds || z == _finalAngle) {
    // Pinned to the full time so that ApplyRotation gets t = 1 and lands exactly on _finalAngle.
    // That also makes it harmless to change _startAngle first.
    _currentLerpRotationTime = kSpinSeconds;
    _isStarted = false;
    // Drops the full turns and keeps the sign: -1890 becomes -90, which pays 700, and -2160
    // becomes 0, which pays 1000. It must precede GiveAwardByAngle, which reads _startAngle.
    _startAngle = std::fmod(_finalAngle, 360.0f);
    GiveAwardByAngle();
    // The award has just replaced the delta text, so the one-second timer starts over for it.
    StopCoroutine("HideCoinsDelta");
    StartCoroutine(HideCoinsDelta(), "HideCoinsDelta");
  }
  ApplyRotation();
}

void FortuneWheelManager::ApplyRotation() {
  const float t = _currentLerpRotationTime / kSpinSeconds;
  // Starts from the last resting angle, so a new spin continues without a jump. From 0 to -1890,
  // the wheel stands at -945 after 2 s.
  const float angle = engine::Mathf::LerpUnclamped(_startAngle, _finalAngle, Ease(t));
  if (Circle) Circle->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, angle));
}

void FortuneWheelManager::GiveAwardByAngle() {
  RewardCoins(AwardForAngle(static_cast<int>(_startAngle)));
  // Tested before the increment, so a count of 0 already asks for an interstitial, then 2, 4 and
  // so on. Coins_manager::compare raises the same counter.
  if (SpinCount % 2 == 0) {
    Debug::Log("SpinCount   " + std::to_string(SpinCount));
    if (MiniGamesAds* ads = engine::FindObjectOfType<MiniGamesAds>()) ads->ShowInterstitial();
  }
  SpinCount += 1;
}

// PreviousCoinsAmount is not set here: the count started by the charge takes 0.5 s against a 4 s
// spin and has normally caught up. An award of 700 on 1700 then counts from 1700 to 2400.
void FortuneWheelManager::RewardCoins(int awardCoins) {
  if (Coins_manager* cm = Coins_manager::instance.get()) {
    cm->AddCoins(awardCoins);
    CurrentCoinsAmount = cm->coins;
  } else {
    // With no manager the award changes only the shown amount, under the same clamp, and is not
    // stored.
    CurrentCoinsAmount = AddBalance(CurrentCoinsAmount, awardCoins);
  }
  ShowDelta("+" + std::to_string(awardCoins));
  StartCoinsCount();
}

void FortuneWheelManager::ShowDelta(const std::string& text) {
  if (!CoinsDeltaText) return;
  CoinsDeltaText->text = text;
  CoinsDeltaText->gameObject()->SetActive(true);
}

engine::Routine FortuneWheelManager::HideCoinsDelta() {
  co_await engine::WaitForSeconds(1.0f);
  // Checked after the wait, since the label may have gone during that second.
  if (CoinsDeltaText) CoinsDeltaText->gameObject()->SetActive(false);
}

void FortuneWheelManager::StartCoinsCount() {
  // Two counts running together would both write the label and the previous amount, so the old one
  // is stopped first. The diamond and gem versions do the same under their own names.
  StopCoroutine("UpdateCoinsAmount");
  StartCoroutine(UpdateCoinsAmount(), "UpdateCoinsAmount");
}
void FortuneWheelManager::StartDiamondsCount() {
  StopCoroutine("UpdateDiamondsAmount");
  StartCoroutine(UpdateDiamondsAmount(), "UpdateDiamondsAmount");
}
void FortuneWheelManager::StartGemsCount() {
  StopCoroutine("UpdateGemsAmount");
  StartCoroutine(UpdateGemsAmount(), "UpdateGemsAmount");
}

engine::Routine FortuneWheelManager::UpdateCoinsAmount() {
  return CountUp(CurrentCoinsText, &PreviousCoinsAmount, &CurrentCoinsAmount);
}
engine::Routine FortuneWheelManager::UpdateDiamondsAmount() {
  return CountUp(Diamonds, &PreviousAmountDiamonds, &CurrentAmountDiamonds);
}
engine::Routine FortuneWheelManager::UpdateGemsAmount() {
  return CountUp(Gems, &PreviousAmountGems, &CurrentAmountGems);
}

}  // namespace ironvale

/*
 * Counts tries behind a one-second latch: the first spin closes once, and the delayed BoolTrue
 * takes the try and opens it again.
 */
#include "monetization/TryManager.h"

#include "monetization/PrizeWheelRules.h"

namespace ironvale {

void TryManager::Start() {
  Tries = IntialTries;
  once = true;
}

void TryManager::OnSpin() {
  if (!once) return;
  once = false;
  Invoke(&TryManager::BoolTrue, 1.0f);
}

void TryManager::BoolTrue() {
  once = true;
  Tries -= 1;
}

void TryManager::ResetTries() {
  Tries = IntialTries;
  PrizeWheelRules::ReportFreeTurn();
}

}  // namespace ironvale

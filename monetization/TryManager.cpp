#include "monetization/TryManager.h"

#include "monetization/CustomAnalytics.h"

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
  CustomAnalytics::logLevelStarted("Spin", "GetFreeTurn");
}

}  // namespace ironvale

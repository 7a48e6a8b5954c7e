/*
 * Puts a cover up around an interstitial. Start parks the canvas behind and hides the panel;
 * ShowInterstitial reverses both and starts ShowAd, a coroutine that asks the facade for the ad
 * and then returns to the parked state.
 */
#include "monetization/MiniGamesAds.h"

#include <stdexcept>

#include "monetization/OrvellaAds.h"
#include "platform/Engine.h"
#include "platform/ui/Canvas.h"

namespace ironvale {

void MiniGamesAds::SetSortingOrder(int order) {
  engine::Canvas* canvas = GetComponent<engine::Canvas>();
  if (!canvas) throw std::runtime_error("MiniGamesAds needs a Canvas on its own object");
  canvas->sortingOrder = order;
}

void MiniGamesAds::Start() {
  SetSortingOrder(kBehind);
  loadingPanal->SetActive(false);
}

void MiniGamesAds::ShowInterstitial() {
  loadingPanal->SetActive(true);
  SetSortingOrder(kInFront);
  StartCoroutine(ShowAd(), "ShowAd");
}

engine::Routine MiniGamesAds::ShowAd() {
  co_await engine::WaitForSeconds(2.5f);
  // The cover must come down even when the scene has no facade.
  try {
    // Using a none reference throws here; either way the cover stays for 2.5 + 0.5 = 3 s of game
    // time.
    OrvellaAds::Instance()->ShowInterstitial();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("MiniGamesAds: no interstitial: ") + e.what());
  }
  co_await engine::WaitForSeconds(0.5f);
  SetSortingOrder(kBehind);
  loadingPanal->SetActive(false);
}

}  // namespace ironvale

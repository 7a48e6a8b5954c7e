/*
 * Each enable requests both ads through the OrvellaAds singleton, then raises the static isBack,
 * which nothing here clears.
 */
#include "monetization/BackToMainMenuAd.h"

#include "monetization/OrvellaAds.h"

namespace ironvale {

void BackToMainMenuAd::OnEnable() {
  OrvellaAds::Instance()->ShowInterstitial();
  OrvellaAds::Instance()->ShowSmartBanner();
  isBack = true;
}

}  // namespace ironvale

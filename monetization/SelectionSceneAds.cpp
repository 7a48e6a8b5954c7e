/*
 * Asks the shared ads object for both ads each time the component is enabled.
 */
#include "monetization/SelectionSceneAds.h"

#include "monetization/OrvellaAds.h"

namespace ironvale {

void SelectionSceneAds::OnEnable() {
  OrvellaAds::Instance()->ShowInterstitial();
  OrvellaAds::Instance()->ShowSmartBanner();
}

}  // namespace ironvale

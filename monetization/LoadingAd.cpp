#include "monetization/LoadingAd.h"

#include "monetization/OrvellaIconAd.h"
#include "platform/Engine.h"
#include "platform/sdk/AdSdk.h"

namespace ironvale {

void LoadingAd::OnEnable() {
  if (BigBannerPostion == BannerPostion::TopRight)
    OrvellaAds::Instance()->ShowBigBannerTopRight();
  else
    OrvellaAds::Instance()->ShowBigBannerTopLeft();
  if (OrvellaIconAd* icon = engine::FindObjectOfType<OrvellaIconAd>()) icon->HideIcon();
}

void LoadingAd::OnDestroy() {
  // The banner goes with its panel, whatever the next scene holds: a level scene
  // has no facade of its own to hide it, and the banner would cover the pause
  // button for the whole level. While the scene closes its facade cannot be
  // found, so the SDK is told directly, as the facade would.
  if (!AdsSceneClosing(*this)) {
    OrvellaAds::Instance()->HideBanner();
    return;
  }
  engine::Debug::Log("HideBanner");
  engine::sdk::AdSdk::HideBanner();
}

}  // namespace ironvale

#include "monetization/LoadingAd.h"

#include "monetization/OrvellaIconAd.h"
#include "platform/Engine.h"

namespace ironvale {

void LoadingAd::OnEnable() {
  if (BigBannerPostion == BannerPostion::TopRight)
    OrvellaAds::Instance()->ShowBigBannerTopRight();
  else
    OrvellaAds::Instance()->ShowBigBannerTopLeft();
  if (OrvellaIconAd* icon = engine::FindObjectOfType<OrvellaIconAd>()) icon->HideIcon();
}

void LoadingAd::OnDestroy() {
  // A loading panel usually goes with its scene; the next scene's facade hides the
  // banner when it starts.
  if (AdsSceneClosing(*this)) return;
  OrvellaAds::Instance()->HideBanner();
}

}  // namespace ironvale

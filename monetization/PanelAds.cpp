/*
 * Trades the small banner and the first icon ad found for a big banner and an interstitial while
 * the panel is enabled. The facade is used without a test, so in a scene that has none the handler
 * ends at that call with the missing-reference error.
 */
#include "monetization/PanelAds.h"

#include "monetization/OrvellaIconAd.h"
#include "monetization/OrvellaNativeAd.h"
#include "platform/Engine.h"

namespace ironvale {

void PanelAds::OnEnable() {
  if (OrvellaIconAd* icon = engine::FindObjectOfType<OrvellaIconAd>()) icon->HideIcon();
  // A scene with a native ad keeps its layout: no big banner over it.
  if (!engine::FindObjectOfType<OrvellaNativeAd>()) {
    if (BigBannerPostion == BannerPostion::TopRight)
      OrvellaAds::Instance()->ShowBigBannerTopRight();
    else
      OrvellaAds::Instance()->ShowBigBannerTopLeft();
  }
  OrvellaAds::Instance()->ShowInterstitial();
}

void PanelAds::OnDisable() {
  if (AdsSceneClosing(*this)) return;
  OrvellaAds::Instance()->ShowSmartBanner();
  if (OrvellaIconAd* icon = engine::FindObjectOfType<OrvellaIconAd>()) icon->ShowIcon();
  engine::Debug::Log("PanelAds OnDisable");
}

// Hides the icon where OnDisable shows it, so whichever of the two runs last decides whether it
// stays visible.
void PanelAds::OnDestroy() {
  if (AdsSceneClosing(*this)) return;
  if (OrvellaIconAd* icon = engine::FindObjectOfType<OrvellaIconAd>()) icon->HideIcon();
  engine::Debug::Log("PanelAds OnDestroy");
}

}  // namespace ironvale

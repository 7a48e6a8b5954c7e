/*
 * Hides the banner and the first icon ad found on enable and brings both back on disable, unless
 * the scene is closing. The facade is used untested, so a scene without one raises the
 * missing-reference error.
 */
#include "monetization/PrivacyPolicyAd.h"

#include "monetization/OrvellaAds.h"
#include "monetization/OrvellaIconAd.h"
#include "platform/Engine.h"

namespace ironvale {

void PrivacyPolicyAd::OnEnable() {
  OrvellaAds::Instance()->HideBanner();
  if (OrvellaIconAd* icon = engine::FindObjectOfType<OrvellaIconAd>()) icon->HideIcon();
}

void PrivacyPolicyAd::OnDisable() {
  if (AdsSceneClosing(*this)) return;
  OrvellaAds::Instance()->ShowSmartBanner();
  if (OrvellaIconAd* icon = engine::FindObjectOfType<OrvellaIconAd>()) icon->ShowIcon();
}

}  // namespace ironvale

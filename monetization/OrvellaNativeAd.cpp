/*
 * Hands this object to the facade as the native ad's panel on enable; the hide on disable passes
 * no panel, as the facade identifies the ad by the scene's placement alone.
 */
#include "monetization/OrvellaNativeAd.h"

#include "monetization/OrvellaAds.h"
#include "platform/Engine.h"

namespace ironvale {

void OrvellaNativeAd::OnEnable() {
  if (auto ads = OrvellaAds::Instance()) {
    ads->ShowNativeAd(gameObject());
    engine::Debug::Log("OrvellaNativeAd ShowNativeAd");
  }
}

void OrvellaNativeAd::OnDisable() {
  if (AdsSceneClosing(*this)) return;
  if (auto ads = OrvellaAds::Instance()) {
    ads->HideNativeAd();
    engine::Debug::Log("OrvellaNativeAd HideNativeAd");
  }
}

}  // namespace ironvale

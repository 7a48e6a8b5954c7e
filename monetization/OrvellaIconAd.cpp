/*
 * Ties an icon ad to this object's enabled state. Panels also call ShowIcon and HideIcon directly,
 * so a hide can follow a hide, for instance when the object is disabled under an open panel.
 */
#include "monetization/OrvellaIconAd.h"

#include "monetization/OrvellaAds.h"
#include "platform/Engine.h"

namespace ironvale {

void OrvellaIconAd::OnEnable() { ShowIcon(); }

void OrvellaIconAd::OnDisable() {
  if (AdsSceneClosing(*this)) return;
  HideIcon();
}

void OrvellaIconAd::ShowIcon() {
  if (auto ads = OrvellaAds::Instance()) {
    ads->ShowAdIcon(gameObject());
    engine::Debug::Log("OrvellaIconAd ShowAdIcon");
  }
}

void OrvellaIconAd::HideIcon() {
  if (auto ads = OrvellaAds::Instance()) {
    ads->HideAdIcon(gameObject());
    engine::Debug::Log("OrvellaIconAd HideAdIcon");
  }
}

}  // namespace ironvale

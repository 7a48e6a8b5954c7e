/*
 * Requests an icon over this object on enable and withdraws it on disable, passing its own
 * sceneIndex both times so that the SDK gets the same placement; without a facade neither step
 * does anything.
 */
#include "monetization/MoreAppsAdIcon.h"

#include "monetization/OrvellaAds.h"
#include "platform/Engine.h"

namespace ironvale {

void MoreAppsAdIcon::OnEnable() {
  if (auto ads = OrvellaAds::Instance()) {
    ads->MoreAppsShowAdIcon(gameObject(), sceneIndex);
    engine::Debug::Log("MoreAppsAdIcon MoreAppsShowAdIcon");
  }
}

void MoreAppsAdIcon::OnDisable() {
  if (AdsSceneClosing(*this)) return;
  if (auto ads = OrvellaAds::Instance()) {
    ads->MoreAppsHideAdIcon(gameObject(), sceneIndex);
    engine::Debug::Log("MoreAppsAdIcon MoreAppsHideAdIcon");
  }
}

}  // namespace ironvale

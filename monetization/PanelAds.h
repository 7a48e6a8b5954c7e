#pragma once
// On dialog panels (result, pause and the like): showing the panel swaps the small
// banner and the icon ad for a big banner and an interstitial; hiding it brings the
// small banner and the icon ad back.
#include "monetization/OrvellaAds.h"
#include "platform/Component.h"

namespace ironvale {

class PanelAds : public engine::Component {
 public:
  BannerPostion BigBannerPostion = BannerPostion::TopLeft;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace ironvale

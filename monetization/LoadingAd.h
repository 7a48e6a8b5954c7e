#pragma once
// On loading panels: a big banner while the panel shows, no icon ad over it; the
// banner goes when the panel is destroyed.
#include "monetization/OrvellaAds.h"
#include "platform/Component.h"

namespace ironvale {

class LoadingAd : public engine::Component {
 public:
  BannerPostion BigBannerPostion = BannerPostion::TopLeft;

  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace ironvale

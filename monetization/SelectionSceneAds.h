#pragma once
// On selection screens: an interstitial, then the small banner.
#include "platform/Component.h"

namespace ironvale {

class SelectionSceneAds : public engine::Component {
 public:
  void OnEnable() override;
};

}  // namespace ironvale

#pragma once
// On screens reached by going back to a menu: an interstitial, then the small banner.
#include "platform/Component.h"

namespace ironvale {

class BackToMainMenuAd : public engine::Component {
 public:
  // Set once such a screen has been shown.
  static inline bool isBack = false;

  void OnEnable() override;
};

}  // namespace ironvale

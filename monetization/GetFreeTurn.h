#pragma once
// The free-turn panel: while it is shown, a completed rewarded video arms its
// free-turn button (OrvellaAds::onRewardedVideoAdCompleted).
#include "platform/Component.h"

namespace ironvale {

class GetFreeTurn : public engine::Component {
 public:
  // True while the free-turn panel is shown.
  static inline bool IsGetFreeTurn = false;

  void OnEnable() override;
  void OnDisable() override;
  void LoadScene(int index);
};

}  // namespace ironvale

#pragma once
// The prize wheel's rewarded videos. Shows a ready video (placement 1 first, then 0)
// and keeps one loading; the reward arrives as the SDK's completion notification,
// on which the ads facade arms the exchange and free-turn buttons of the panels
// that are open.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"

namespace ironvale {

class RewardedVideo : public engine::Component {
 public:
  engine::Ref<engine::Button> ExchnageCoinsButton;
  engine::Ref<engine::Button> FreeTurnButton;
  // Placement of the last video shown.
  static inline int RewardNo = 0;

  void OnEnable() override;
  // Bound to the reward buttons.
  void OnShowRewardedVideo();
};

}  // namespace ironvale

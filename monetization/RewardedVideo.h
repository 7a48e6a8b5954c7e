#pragma once
// The prize wheel's rewarded-video buttons. For now only the two buttons the ads
// facade re-arms when a video completes; the rest comes with the prize wheel.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"

namespace ironvale {

class RewardedVideo : public engine::Component {
 public:
  engine::Ref<engine::Button> ExchnageCoinsButton;
  engine::Ref<engine::Button> FreeTurnButton;
};

}  // namespace ironvale

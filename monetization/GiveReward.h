#pragma once
// A win marker of a mini-game: each time it is shown, the player wins coins.
#include "platform/Component.h"

namespace ironvale {

class GiveReward : public engine::Component {
 public:
  void OnEnable() override;
};

}  // namespace ironvale

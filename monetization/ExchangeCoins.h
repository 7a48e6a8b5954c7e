#pragma once
// The exchange panel: turns every diamond into 50 coins and every gem into 20, and
// empties both. The exchange button then waits for a rewarded video to be armed
// again (RewardedVideo, OrvellaAds::onRewardedVideoAdCompleted).
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class Text;
}

namespace ironvale {

class FortuneWheelManager;

class ExchangeCoins : public engine::Component {
 public:
  static constexpr int kCoinsPerDiamond = 50;
  static constexpr int kCoinsPerGem = 20;

  engine::Ref<engine::Text> Diamonds;
  engine::Ref<engine::Text> Crystals;
  engine::Ref<engine::Text> showed_text;
  int exchanged_diamonds = 0;
  int exchanged_gems = 0;
  int total_coins = 0;
  engine::Ref<ironvale::FortuneWheelManager> FortuneWheelManager;
  // True while the exchange panel is shown.
  static inline bool IsExchangeCoins = false;

  void OnEnable() override;
  void OnDisable() override;
  void onExchange();
};

}  // namespace ironvale

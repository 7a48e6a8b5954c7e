#pragma once
// The prize wheel's free-turn panel. For now only the flag the ads facade reads when a
// rewarded video completes; the component itself comes with the prize wheel.
namespace ironvale {

class GetFreeTurn {
 public:
  // True while the free-turn panel is shown.
  static inline bool IsGetFreeTurn = false;
};

}  // namespace ironvale

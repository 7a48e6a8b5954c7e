#pragma once
// The prize wheel's coin exchange. For now only the flag the ads facade reads when a
// rewarded video completes; the component itself comes with the prize wheel.
namespace ironvale {

class ExchangeCoins {
 public:
  // True while the exchange panel is shown.
  static inline bool IsExchangeCoins = false;
};

}  // namespace ironvale

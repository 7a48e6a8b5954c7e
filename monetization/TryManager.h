#pragma once
// The prize wheel's tries: each spin uses one, counted a second after the spin (taps
// within that second share the try); a rewarded free turn puts them back.
#include "platform/Component.h"

namespace ironvale {

class TryManager : public engine::Component {
 public:
  int Tries = 0;
  int IntialTries = 3;
  bool once = false;

  void Start() override;
  void OnSpin();
  void BoolTrue();
  void ResetTries();
};

}  // namespace ironvale

#pragma once
// The mini-game scene's way home: back to build index 0, the consent and splash
// screen, which goes on to the main menu by itself.
//
// Scene wiring: bind the mini-game scene's home button's onClick to
// MiniGameIndex.LoadScene.
#include "platform/Component.h"

namespace ironvale {

class MiniGameIndex : public engine::Component {
 public:
  void LoadScene();
};

}  // namespace ironvale

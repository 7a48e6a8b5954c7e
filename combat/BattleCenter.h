#pragma once
// Marks the centre of a flight battle. It does nothing itself: the flight-combat
// framework's AI takes the first one in the scene as its battle centre.
#include "platform/Component.h"

namespace ironvale {

class BattleCenter : public engine::Component {
 public:
  bool FixedFloor = true;
};

}  // namespace ironvale

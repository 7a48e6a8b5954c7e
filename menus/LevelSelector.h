#pragma once
// A level-choice hook that buttons may be bound to with a level name; choosing does
// nothing yet.
//
// Scene wiring: optional; a button's onClick may call LevelSelector.Select with the
// level name as its argument.
#include <string>

#include "platform/Component.h"

namespace ironvale {

class LevelSelector : public engine::Component {
 public:
  void Select(std::string levelName);
};

}  // namespace ironvale

#pragma once
// The pause menu the player opens and closes with the menu input. The game's own
// menu derives from it; the framework only needs to know whether it may open it.
#include "platform/Component.h"

namespace engine::fps {

class PauseMenu : public Component {
 public:
  bool useMainMenu = true;  // lets the player open this menu
};

}  // namespace engine::fps

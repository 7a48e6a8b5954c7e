#pragma once
// A button target that opens the prize-wheel scene.
//
// Scene wiring: bind the button's onClick to spinloader.loadspin; the build list
// needs a scene named "SpinWheel".
#include "platform/Component.h"

namespace ironvale {

class spinloader : public engine::Component {
 public:
  void loadspin();
};

}  // namespace ironvale

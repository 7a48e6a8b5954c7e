#pragma once
// Base of everything drawn in the 3D view; `enabled` is visibility.
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace engine {

class Renderer : public Component {
 public:
  bool isVisible() const { return isActiveAndEnabled(); }
};

}  // namespace engine

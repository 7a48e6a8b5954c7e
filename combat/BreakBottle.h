#pragma once
// Links a bottle to its pieces object in the scene set-up. No behaviour; nothing
// reads it.
#include "platform/Component.h"
#include "platform/Object.h"

namespace ironvale {

class BreakBottle : public engine::Component {
 public:
  engine::Ref<engine::GameObject> parts;  // the bottle's pieces object
};

}  // namespace ironvale

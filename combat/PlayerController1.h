#pragma once
// Placeholder on the scripted scene's player character; it has no behaviour.
#include "platform/Component.h"

namespace ironvale {

class PlayerController1 : public engine::Component {};

}  // namespace ironvale

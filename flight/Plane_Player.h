#pragma once
// Names the player's plane in the scene; no behaviour of its own.
#include "platform/Component.h"

namespace ironvale {

class Plane_Player : public engine::Component {};

}  // namespace ironvale

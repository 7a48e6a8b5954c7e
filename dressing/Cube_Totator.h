#pragma once
// A rotator placed on props that has no behaviour of its own.
#include "platform/Component.h"

namespace ironvale {

class Cube_Totator : public engine::Component {};

}  // namespace ironvale

#pragma once
// Names an AI plane in the scene; no behaviour of its own.
#include "platform/Component.h"

namespace ironvale {

class Plane_AI : public engine::Component {};

}  // namespace ironvale

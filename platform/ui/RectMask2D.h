#pragma once
// Clips everything below its object to the object's rectangle: drawing stops at
// the edges and the pointer does not reach the hidden parts. A scroll view's
// viewport carries one so the scrolled content shows only inside it. Masks
// inside masks clip to the overlap.
#include "platform/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine

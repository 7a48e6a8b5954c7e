#pragma once
// Small geometry helpers the UI controls share.
#include "platform/Math.h"

namespace engine {

class RectTransform;
class Transform;

namespace ui {

// A screen point (pixels, bottom-left origin) in t's own space (UI units, pivot at
// the origin), rotation and scale undone.
Vector2 ScreenToLocal(const Transform* t, Vector2 screen);

inline float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Sets the anchors of one axis and brings the element's position up to date.
void SetAxisAnchors(RectTransform& rt, int axis, float min, float max);

}  // namespace ui
}  // namespace engine

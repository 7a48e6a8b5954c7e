/*
 * Places UI controls: turns a screen point into an element's own coordinates, and changes anchors
 * one axis at a time while the other axis keeps its values.
 */
#include "platform/ui/WidgetGeometry.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace engine::ui {

Vector2 ScreenToLocal(const Transform* t, Vector2 screen) {
  // The point borrows t's own z, so it lies in the element's plane unless that is tilted out of
  // the screen.
  const Vector3 p = t->InverseTransformPoint({screen.x, screen.y, t->position().z});
  return {p.x, p.y};
}

void SetAxisAnchors(RectTransform& rt, int axis, float min, float max) {
  Vector2 lo = rt.anchorMin, hi = rt.anchorMax;
  Axis(lo, axis) = min;
  Axis(hi, axis) = max;
  // Setting the same anchors again skips the position update.
  if (lo == rt.anchorMin && hi == rt.anchorMax) return;
  // Keep the anchored position: the element moves with its anchors.
  const Vector2 anchored = rt.anchoredPosition();
  rt.anchorMin = lo;
  rt.anchorMax = hi;
  rt.SetAnchoredPosition(anchored);
}

}  // namespace engine::ui

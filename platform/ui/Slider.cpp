/*
 * Turns a pointer position into a value between two limits and shows it through the anchors of an
 * optional fill and handle. Presses and drags go through FollowPointer to a 0 to 1 share, then to
 * Set, which clamps, stores, redraws and notifies in that order. The grip taken on press is shared
 * with the drags that follow.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/WidgetGeometry.h"

namespace engine {

int Slider::axis() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                                : 1;
}

bool Slider::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::Clamp(float v) const {
  // The limits may be given in either order, but std::clamp needs the lower one first. NaN would
  // pass through it, so it becomes the lower limit.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  // Halves round to even, as the game's engine always did.
  if (wholeNumbers) v = std::nearbyint(v);
  return v;
}

float Slider::normalizedValue() const {
  if (minValue == maxValue) return 0.0f;
  // Also works with swapped limits: from 10 down to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
  return Mathf::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t));
}

void Slider::Set(float v, bool notify) {
  const float next = Clamp(v);
  // Compared after clamping, so pushing further against a limit neither redraws nor notifies.
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(this, "onValueChanged", next);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const int a = axis();
  if (RectTransform* fill = fillRect.get()) {
    // The fill grows from the end where the value is lowest: at t = 0.25 it spans 0 to 0.25, or
    // 0.75 to 1 reversed.
    if (reversed())
      ui::SetAxisAnchors(*fill, a, 1.0f - t, 1.0f);
    else
      ui::SetAxisAnchors(*fill, a, 0.0f, t);
  }
  if (RectTransform* handle = handleRect.get()) {
    const float at = reversed() ? 1.0f - t : t;
    ui::SetAxisAnchors(*handle, a, at, at);
  }
}

void Slider::OnEnable() {
  // Fits the value to the current limits and rounding directly, without Set, so no event runs.
  value_ = Clamp(value_);
  UpdateVisuals();
}

void Slider::Start() { UpdateVisuals(); }

bool Slider::MayDrag() const { return isActiveAndEnabled() && IsInteractable(); }

void Slider::OnPointerDown(const PointerEventData& e) {
  if (!MayDrag()) return;
  grabOffset_ = {};
  RectTransform* handle = handleRect.get();
  if (handle && ui::ContainsScreenPoint(handle->transform(), e.position)) {
    // Grabbing the handle off-centre keeps that grip while dragging: no jump.
    grabOffset_ = ui::ScreenToLocal(handle->transform(), e.position) - handle->rect().center();
    return;
  }
  // A press off the handle jumps there at once, with no grip offset.
  FollowPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(const PointerEventData& e) {
  if (MayDrag()) FollowPointer(e.position);
}

// The value under the pointer, measured in the rectangle the handle (else the
// fill) moves in; a slider with neither measures in its own rectangle.
void Slider::FollowPointer(Vector2 screen) {
  const Transform* area = transform();
  if (RectTransform* handle = handleRect.get())
    area = handle->transform()->parent() ? handle->transform()->parent() : area;
  else if (RectTransform* fill = fillRect.get())
    area = fill->transform()->parent() ? fill->transform()->parent() : area;
  const Rect r = ui::LocalRect(area);
  const int a = axis();
  const float extent = a == 0 ? r.width : r.height;
  if (extent <= 0.0f) return;
  const Vector2 local = ui::ScreenToLocal(area, screen) - grabOffset_;
  // In an area 200 wide, a pointer 50 from the left edge gives 0.25, or 0.75 when reversed. Beyond
  // the ends the share stays at 0 or 1.
  const float t = Mathf::Clamp01((ui::Axis(local, a) - (a == 0 ? r.x : r.y)) / extent);
  SetNormalizedValue(reversed() ? 1.0f - t : t);
}

}  // namespace engine

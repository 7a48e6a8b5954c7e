/*
 * Keeps a raw value and a handle size, both 0 to 1, and shows them by setting the handle's anchors
 * within its track. Presses and drags are turned into a value and go through Set, which clamps,
 * redraws and then notifies. The raw value is snapped to a step only when read, so changing the
 * number of steps loses nothing.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/WidgetGeometry.h"

namespace engine {

namespace {
float Step(float v, int steps) {
  v = Mathf::Clamp01(v);
  // Five steps lie 0.25 apart: 0.6 * 4 = 2.4 rounds to 2 and gives 0.5.
  if (steps > 1)
    v = std::nearbyint(v * static_cast<float>(steps - 1)) / static_cast<float>(steps - 1);
  return v;
}
}  // namespace

int Scrollbar::axis() const {
  return direction == ScrollbarDirection::LeftToRight ||
                 direction == ScrollbarDirection::RightToLeft
             ? 0
             : 1;
}

bool Scrollbar::reversed() const {
  return direction == ScrollbarDirection::RightToLeft ||
         direction == ScrollbarDirection::TopToBottom;
}

float Scrollbar::value() const { return Step(value_, steps_); }

void Scrollbar::Set(float v, bool notify) {
  if (std::isnan(v)) return;
  const float before = value();
  value_ = Mathf::Clamp01(v);
  UpdateVisuals();
  // Compares snapped values, so a move within one step is stored but runs no event.
  if (value() == before) return;
  if (notify) onValueChanged.Invoke(this, "onValueChanged", value());
}

void Scrollbar::SetSize(float s) {
  if (std::isnan(s)) return;
  size_ = Mathf::Clamp01(s);
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
  steps_ = n < 0 ? 0 : n;
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  // The handle travels only the part it does not cover. Size 0.2 and value 0.25 give travel 0.2:
  // anchors 0.2 to 0.4, or 0.6 to 0.8 reversed.
  const float travel = value() * (1.0f - size_);
  if (reversed())
    ui::SetAxisAnchors(*handle, axis(), 1.0f - travel - size_, 1.0f - travel);
  else
    ui::SetAxisAnchors(*handle, axis(), travel, travel + size_);
}

void Scrollbar::OnEnable() { UpdateVisuals(); }

bool Scrollbar::MayDrag() const { return isActiveAndEnabled() && IsInteractable(); }

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnPointerDown(const PointerEventData& e) {
  // Cleared before any return, so a drag from the track does not use an earlier grip.
  grabOffset_ = {};
  if (!MayDrag()) return;
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  const Transform* ht = handle->transform();
  const Vector2 local = ui::ScreenToLocal(ht, e.position) - handle->rect().center();
  if (ui::ContainsScreenPoint(ht, e.position)) {
    grabOffset_ = local;  // the grip is kept while dragging
    return;
  }
  // A press on the track pages: one handle size towards the pointer.
  const bool beforeHandle = ui::Axis(local, axis()) < 0.0f;
  // On a reversed bar the value grows towards the low end, so a press before the handle adds a
  // page there.
  const float page = (beforeHandle != reversed()) ? -size_ : size_;
  SetValue(value() + page);
}

// A drag that started on the track brings the handle's centre to the pointer.
void Scrollbar::OnDrag(const PointerEventData& e) {
  if (MayDrag()) FollowPointer(e.position);
}

void Scrollbar::FollowPointer(Vector2 screen) {
  RectTransform* handle = handleRect.get();
  const Transform* track = handle ? handle->transform()->parent() : nullptr;
  if (!track) return;
  const Rect r = ui::LocalRect(track);
  const int a = axis();
  const float extent = a == 0 ? r.width : r.height;
  const float room = extent * (1.0f - size_);
  if (room <= 0.0f) return;
  // Where the handle's leading edge goes, as a share of the room it moves in.
  const Vector2 local = ui::ScreenToLocal(track, screen) - grabOffset_;
  // On a track of 200 with size 0.2 the room is 160; a pointer 100 in puts the edge at 100 - 20 =
  // 80, so t is 0.5. Set clamps a t outside 0 to 1.
  const float corner = ui::Axis(local, a) - (a == 0 ? r.x : r.y) - extent * size_ * 0.5f;
  const float t = corner / room;
  SetValue(reversed() ? 1.0f - t : t);
}

}  // namespace engine

/*
 * Scrolls a content rectangle inside a view by writing its anchored position, from drags, the
 * wheel, scrollbars and leftover speed. Limits are worked out from two cached boxes, view_ and
 * content_, both in the view's space; they go stale when something moves, so UpdateBounds has to
 * run before CalculateOffset reads them. The pointer handlers place the content at once and leave
 * flags and speed to LateUpdate, which coasts or springs free content, then updates the bars and
 * runs onValueChanged if anything differs from the last report.
 */
#include "platform/ui/ScrollView.h"

#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/WidgetGeometry.h"

// Distances are measured in the viewport's space and applied to the content's
// anchored position: the content is expected to be a direct, unscaled child of
// the viewport, as scroll lists are built.

namespace engine {

namespace {

// A critically damped spring towards `target` (smoothTime: roughly the time to
// get there); `speed` carries over between frames.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Close to exp(-x) and never above 1, so a long frame cannot make the spring blow up. With
  // smoothTime 0.1 and dt 0.02, x is 0.4 and decay about 0.67: from rest 100 units away, (100 +
  // 40) * 0.67 leaves about 94.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    // Comes out as 0, as out was just set to target; dt must be above 0, which LateUpdate checks.
    speed = (out - target) / dt;
  }
  return out;
}

// How far an over-pulled content shows past the edge: less and less of each
// further pixel, never more than the view's size.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // In a view of 100, a pull of 10 shows about 5, one of 100 about 35 and one of 1000 about 85.
  return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize *
         (over < 0.0f ? -1.0f : 1.0f);
}

}  // namespace

bool ScrollView::Active() const { return isActiveAndEnabled() && content.get() != nullptr; }

const Transform* ScrollView::viewTransform() const {
  if (RectTransform* v = viewport.get()) return v->transform();
  return transform();
}

void ScrollView::Measure(Bounds& view, Bounds& contentBounds) const {
  Transform* vt = const_cast<Transform*>(viewTransform());
  ui::SyncChain(vt);
  const Rect vr = ui::LocalRect(vt);
  view = {{vr.xMin(), vr.yMin()}, {vr.xMax(), vr.yMax()}};
  RectTransform* c = content.get();
  if (!c) {
    contentBounds = view;
    return;
  }
  ui::SyncChain(c->transform());
  const ui::ScreenGeometry g = ui::GeometryOf(c->transform());
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi = -lo;
  // Taking the extremes of the corners gives an upright box even for turned content.
  for (const Vector2& corner : g.corners) {
    const Vector2 p = ui::ScreenToLocal(vt, corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const Vector2 viewSize = view.size();
  for (int a = 0; a < 2; ++a) {
    const float size = ui::Axis(hi, a) - ui::Axis(lo, a);
    // Content at 0 to 60 in a view of 100 has an excess of 40. With pivot 0 the centre becomes 30
    // + 20 = 50 and the box 0 to 100; with pivot 1 it becomes 10 and the box -40 to 60.
    const float excess = ui::Axis(viewSize, a) - size;
    if (excess <= 0.0f) continue;
    // Smaller than the view: as if view-sized, growing away from its pivot.
    const float centre =
        (ui::Axis(hi, a) + ui::Axis(lo, a)) * 0.5f - excess * (ui::Axis(c->pivot, a) - 0.5f);
    ui::Axis(lo, a) = centre - ui::Axis(viewSize, a) * 0.5f;
    ui::Axis(hi, a) = centre + ui::Axis(viewSize, a) * 0.5f;
  }
  contentBounds = {lo, hi};
}

Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  for (int a = 0; a < 2; ++a) {
    if (!(a == 0 ? horizontal : vertical)) continue;
    const float lo = ui::Axis(content_.min, a) + ui::Axis(delta, a);
    const float hi = ui::Axis(content_.max, a) + ui::Axis(delta, a);
    const float gapLow = ui::Axis(view_.min, a) - lo;   // < 0: content starts inside the view
    const float gapHigh = ui::Axis(view_.max, a) - hi;  // > 0: content ends inside the view
    // In a view from 0 to 100, content at 10 to 210 gives gapLow -10 and has to move back by 10;
    // content at -150 to 90 gives gapHigh 10. The tolerance keeps rounding noise from waking the
    // spring.
    if (gapLow < -0.001f)
      ui::Axis(offset, a) = gapLow;
    else if (gapHigh > 0.001f)
      ui::Axis(offset, a) = gapHigh;
  }
  return offset;
}

void ScrollView::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  const Vector2 now = c->anchoredPosition();
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p == now) return;
  c->SetAnchoredPosition(p);
  // LateUpdate compares the cached boxes and sizes the bars from them, so they must follow the
  // move.
  UpdateBounds();
}

float ScrollView::NormalizedOn(int a) const {
  Bounds v, c;
  Measure(v, c);
  const float cs = ui::Axis(c.size(), a), vs = ui::Axis(v.size(), a);
  if (cs <= vs || std::fabs(cs - vs) <= 1e-4f * std::max(1.0f, std::fabs(vs)))
    return ui::Axis(v.min, a) > ui::Axis(c.min, a) ? 1.0f : 0.0f;
  // View 0 to 100, content -50 to 150: 50 of the 100 hidden units lie before the view, giving 0.5.
  // Content pulled past an edge reads below 0 or above 1.
  return (ui::Axis(v.min, a) - ui::Axis(c.min, a)) / (cs - vs);
}

float ScrollView::horizontalNormalizedPosition() const { return NormalizedOn(0); }
float ScrollView::verticalNormalizedPosition() const { return NormalizedOn(1); }
Vector2 ScrollView::normalizedPosition() const { return {NormalizedOn(0), NormalizedOn(1)}; }

void ScrollView::SetNormalizedPosition(Vector2 p) {
  SetNormalized(p.x, 0);
  SetNormalized(p.y, 1);
}

void ScrollView::SetNormalized(float v, int a) {
  RectTransform* c = content.get();
  if (!c || std::isnan(v)) return;
  UpdateBounds();
  const float hidden = ui::Axis(content_.size(), a) - ui::Axis(view_.size(), a);
  // The inverse of NormalizedOn: with 100 units hidden, v = 0.25 wants the content to start at
  // -25. If it starts at -50 now, the anchored position grows by 25.
  const float wantMin = ui::Axis(view_.min, a) - v * hidden;
  Vector2 pos = c->anchoredPosition();
  const float target = ui::Axis(pos, a) + wantMin - ui::Axis(content_.min, a);
  if (std::fabs(ui::Axis(pos, a) - target) <= 0.01f) return;
  ui::Axis(pos, a) = target;
  c->SetAnchoredPosition(pos);
  // Speed left on this axis would carry the content away from the position just set.
  ui::Axis(velocity_, a) = 0.0f;
  UpdateBounds();
}

void ScrollView::UpdateScrollbars(Vector2 offset) {
  updatingScrollbars_ = true;
  for (int a = 0; a < 2; ++a) {
    Scrollbar* bar = (a == 0 ? horizontalScrollbar : verticalScrollbar).get();
    if (!bar) continue;
    const float cs = ui::Axis(content_.size(), a);
    const float vs = ui::Axis(view_.size(), a);
    // With a view of 100 and content of 200 the handle covers 0.5; pulled 20 past an edge, it
    // shrinks to 0.4.
    bar->SetSize(cs > 0.0f ? Mathf::Clamp01((vs - std::fabs(ui::Axis(offset, a))) / cs) : 1.0f);
    bar->SetValue(NormalizedOn(a));
  }
  updatingScrollbars_ = false;
}

void ScrollView::HookScrollbars() {
  Ref<ScrollView> self(this);
  // Runs again in each LateUpdate, so a bar assigned later is picked up. The id belongs to the bar
  // in hooked, so the old listener must go before either is replaced.
  auto hook = [&](Ref<Scrollbar>& field, Ref<Scrollbar>& hooked, int& id, int a) {
    if (field.get() == hooked.get()) return;
    if (Scrollbar* old = hooked.get()) old->onValueChanged.RemoveListener(id);
    hooked = field;
    id = 0;
    hasPrev_ = false;  // bring the new bar up to date this frame
    if (Scrollbar* bar = hooked.get())
      id = bar->onValueChanged.AddListener([self, a](float v) {
        ScrollView* s = self.get();
        // Our own updates of the bar must not move the content back.
        if (s && !s->updatingScrollbars_) s->SetNormalized(v, a);
      });
  };
  hook(horizontalScrollbar, hookedH_, hookH_, 0);
  hook(verticalScrollbar, hookedV_, hookV_, 1);
}

void ScrollView::UnhookScrollbars() {
  if (Scrollbar* b = hookedH_.get()) b->onValueChanged.RemoveListener(hookH_);
  if (Scrollbar* b = hookedV_.get()) b->onValueChanged.RemoveListener(hookV_);
  // HookScrollbars skips a bar it still holds as hooked, so without this reset the next enable
  // would add no listener.
  hookedH_.reset();
  hookedV_.reset();
  hookH_ = hookV_ = 0;
}

void ScrollView::OnEnable() {
  HookScrollbars();
  // Makes the next LateUpdate refresh the bars and run onValueChanged even if nothing moved.
  hasPrev_ = false;
}

void ScrollView::OnDisable() {
  UnhookScrollbars();
  dragging_ = false;
  velocity_ = {};
}

void ScrollView::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollView::OnBeginDrag(const PointerEventData& e) {
  if (!Active()) return;
  UpdateBounds();
  // OnDrag places the content from the whole pull since this point, not step by step, so what an
  // edge swallowed is given back as the pointer returns.
  pointerStart_ = ui::ScreenToLocal(viewTransform(), e.position);
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollView::OnDrag(const PointerEventData& e) {
  if (!dragging_ || !Active()) return;
  UpdateBounds();
  const Vector2 pointer = ui::ScreenToLocal(viewTransform(), e.position);
  Vector2 position = contentStart_ + (pointer - pointerStart_);
  // Keep it inside, then (elastic) let it show part of the pull past the edge.
  const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  // Pulled 100 past the low edge of a view of 100, offset is -100 and puts the content on the
  // edge; subtracting RubberDelta, about -35, lets 35 show.
  position += offset;
  if (movementType == MovementType::Elastic)
    for (int a = 0; a < 2; ++a)
      if (ui::Axis(offset, a) != 0.0f)
        ui::Axis(position, a) -= RubberDelta(ui::Axis(offset, a), ui::Axis(view_.size(), a));
  SetContentAnchoredPosition(position);
}

void ScrollView::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollView::OnScroll(const PointerEventData& e) {
  if (!Active()) return;
  UpdateBounds();
  // Wheel up shows what is above: the content moves down.
  Vector2 d{e.scrollDelta.x, -e.scrollDelta.y};
  // A list that scrolls one way takes either wheel axis.
  if (vertical && !horizontal) {
    if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
    d.x = 0.0f;
  } else if (horizontal && !vertical) {
    if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
    d.y = 0.0f;
  }
  Vector2 position = content->anchoredPosition() + d * scrollSensitivity;
  if (movementType == MovementType::Clamped)
    position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
  // Makes the spring in the next LateUpdate three times slower, for that frame.
  scrolling_ = true;
}

void ScrollView::LateUpdate() {
  HookScrollbars();
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  Engine* e = gameObject() && gameObject()->scene() ? gameObject()->scene()->engine() : nullptr;
  if (!e) e = Engine::CurrentOrNull();
  const float dt = e ? e->time().unscaledDeltaTime : 0.0f;
  Vector2 offset = CalculateOffset({});
  if (dt > 0.0f) {
    if (!dragging_ && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
      const Vector2 now = c->anchoredPosition();
      Vector2 position = now;
      for (int a = 0; a < 2; ++a) {
        float& v = ui::Axis(velocity_, a);
        if (movementType == MovementType::Elastic && ui::Axis(offset, a) != 0.0f) {
          const float smooth = scrolling_ ? elasticity * 3.0f : elasticity;
          ui::Axis(position, a) =
              SmoothDamp(ui::Axis(now, a), ui::Axis(now, a) + ui::Axis(offset, a), v, smooth, dt);
          if (std::fabs(v) < 1.0f) v = 0.0f;
        } else if (inertia) {
          // The power keeps the slowdown independent of the frame rate: at 0.135, one second
          // leaves 13.5% of the speed however many frames it took.
          v *= std::pow(decelerationRate, dt);
          if (std::fabs(v) < 1.0f) v = 0.0f;
          ui::Axis(position, a) += v * dt;
        } else {
          v = 0.0f;
        }
      }
      if (movementType == MovementType::Clamped) {
        // The inertia step may have crossed an edge, so the limit is worked out again for the new
        // position.
        offset = CalculateOffset(position - now);
        position += offset;
      }
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      // Needs prevPosition_ from before this frame's update below. The blend evens out jerky
      // input: at dt 0.02, velocity_ goes 20% of the way to the latest speed.
      const Vector2 moved = (c->anchoredPosition() - prevPosition_) / dt;
      velocity_ = Vector2::Lerp(velocity_, moved, dt * 10.0f);
    }
  }
  const Vector2 pos = c->anchoredPosition();
  if (!hasPrev_ || view_ != prevView_ || content_ != prevContent_ || pos != prevPosition_) {
    UpdateScrollbars(offset);
    onValueChanged.Invoke(this, "onValueChanged", normalizedPosition());
    // Read after the listeners ran, so a move they made through this view counts as already
    // reported.
    prevPosition_ = c->anchoredPosition();
    prevView_ = view_;
    prevContent_ = content_;
    hasPrev_ = true;
  }
  scrolling_ = false;
}

}  // namespace engine

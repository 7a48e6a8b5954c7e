#pragma once
// A scrolling list: a content rectangle moved inside a viewport (the viewport
// object, else the scroll view's own rectangle) by dragging and by the mouse
// wheel, on the axes switched on.
//
// movementType: Unrestricted (no bounds), Elastic (the content may be pulled past
// the edges, with growing resistance, and springs back when let go; `elasticity`
// is the spring's smoothing time in seconds), Clamped (never past the edges).
// With `inertia` the content keeps the drag's speed after release, multiplied by
// `decelerationRate` per second (0 stops at once, 1 never slows). Speeds below
// one UI unit per second stop. Motion runs on the real clock, so lists still
// scroll while the game is frozen.
//
// The normalized positions are 0-1 over the hidden part of the content: 0 shows
// its left / bottom edge, 1 its right / top edge. Scrollbars given in the
// horizontal/verticalScrollbar fields follow the content (value and handle
// size) and move it when dragged. onValueChanged runs with the normalized
// position in every frame the content or the bounds changed.
#include <functional>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ValueEvent.h"

namespace engine {

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Ref<RectTransform> content;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  Ref<RectTransform> viewport;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  ValueEvent<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

  int AddListener(std::function<void(Vector2)> fn) {
    return onValueChanged.AddListener(std::move(fn));
  }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void OnScroll(const PointerEventData& e) override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  const Transform* viewTransform() const;
  // The viewport's rectangle and the content's, both in the viewport's space; a
  // content smaller than the view counts as view-sized (placed by its pivot).
  void Measure(Bounds& view, Bounds& contentBounds) const;
  void UpdateBounds() { Measure(view_, content_); }
  // How far the content must move (after moving it by delta) to sit inside the view.
  Vector2 CalculateOffset(Vector2 delta) const;
  float NormalizedOn(int axis) const;
  void SetNormalized(float v, int axis);
  void SetContentAnchoredPosition(Vector2 p);
  void UpdateScrollbars(Vector2 offset);
  void HookScrollbars();
  void UnhookScrollbars();
  bool Active() const;

  Bounds view_, content_, prevView_, prevContent_;
  Vector2 velocity_, prevPosition_;
  Vector2 pointerStart_, contentStart_;
  bool dragging_ = false;
  bool scrolling_ = false;
  bool hasPrev_ = false;
  bool updatingScrollbars_ = false;
  Ref<Scrollbar> hookedH_, hookedV_;
  int hookH_ = 0, hookV_ = 0;
};

// The same control under its other common name.
class ScrollRect : public ScrollView {};

}  // namespace engine

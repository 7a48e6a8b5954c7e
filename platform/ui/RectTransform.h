#pragma once
// Places a UI element in its parent's rectangle. The anchors are fractions of the
// parent rectangle (anchorMin == anchorMax pins the element to a point, different
// anchors stretch it); the element is sizeDelta larger than the anchored area, and
// anchoredPosition moves its pivot from the anchor point (the anchors blended by
// the pivot). The object's Transform carries the local scale and rotation, applied
// about the pivot, and its local position is driven from the anchored position:
// code that moves the Transform moves the element, and the anchored position
// follows. Under a canvas, Transform world positions are screen pixels.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class ContentSizeFitter;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100.0f, 100.0f};

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);

  // The element's rectangle in its own space (UI units, pivot at the origin).
  Rect rect() const;
  // The same for a given parent rectangle.
  Rect RectIn(const Rect& parentRect) const;
  // The anchor point in the parent's space, where anchoredPosition (0, 0) puts the pivot.
  Vector2 AnchorReference(const Rect& parentRect) const;
  // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 corners[4]) const;

  // Writes the Transform's local position from the anchored position (taking over
  // a position code has set since the last time). Called by the UI layout.
  void Sync();
  // The same in a parent rectangle the caller has worked out (the layout walks down
  // from the canvas, handing each rectangle to the children). Writes only when
  // something the placement follows from changed since it last wrote: the parent
  // rectangle or parent, the anchors, the pivot, the anchored position or a
  // position code set; true when it wrote. A ContentSizeFitter fits first. With
  // `always` it writes in any case, as a layout from scratch would.
  bool SyncIn(const Rect& parentRect, bool always = false);
  // Placements written by every RectTransform since the program started.
  static uint64_t PlacementCount();

  void Awake() override;

 private:
  mutable Vector2 anchored_;
  mutable Vector2 written_;
  mutable const Transform* syncedParent_ = nullptr;  // compared only, never followed
  mutable bool synced_ = false;
  // What the last placement followed from; the same again writes the same position.
  Rect laidParent_;
  Vector2 laidAnchorMin_, laidAnchorMax_, laidPivot_, laidAnchored_, laidPosition_;
  // The object's fitter, looked up again when fitters come or go.
  ContentSizeFitter* fitter_ = nullptr;
  uint64_t fitterGeneration_ = 0;
  ContentSizeFitter* Fitter();
  void Reconcile(const Rect& parentRect) const;
};

}  // namespace engine

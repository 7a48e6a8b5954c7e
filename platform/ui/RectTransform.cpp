#include "platform/ui/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {
// The root canvas places itself; every other RectTransform is placed in its parent.
bool IsRootCanvasObject(const Transform* t) {
  Canvas* root = ui::RootCanvasOf(t);
  return root && root->transform() == t;
}
}  // namespace

Vector2 RectTransform::AnchorReference(const Rect& p) const {
  const float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
  const float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
  return {p.x + p.width * ax, p.y + p.height * ay};
}

Rect RectTransform::RectIn(const Rect& p) const {
  const float w = p.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  const float h = p.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

Rect RectTransform::rect() const { return ui::LocalRect(transform()); }

// Code moved the Transform (or gave the object a new parent) since the layout last
// wrote it: the local position is the truth now, and the anchored position follows.
void RectTransform::Reconcile(const Rect& parentRect) const {
  if (!synced_) return;
  const Transform* t = transform();
  const Vector3 lp = t->localPosition();
  if (lp.x == written_.x && lp.y == written_.y && t->parent() == syncedParent_) return;
  const Vector2 ref = AnchorReference(parentRect);
  anchored_ = {lp.x - ref.x, lp.y - ref.y};
  written_ = {lp.x, lp.y};
  syncedParent_ = t->parent();
}

Vector2 RectTransform::anchoredPosition() const {
  const Transform* t = transform();
  if (!t || !synced_) return anchored_;
  // Where the layout left it: nothing to take over, and no rectangle to work out.
  const Vector3 lp = t->localPosition();
  if (lp.x == written_.x && lp.y == written_.y && t->parent() == syncedParent_) return anchored_;
  if (!IsRootCanvasObject(t)) Reconcile(ui::LocalRect(t->parent()));
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  anchored_ = p;
  synced_ = false;
  GameObject* go = gameObject();
  if (go && go->scene() && go->scene()->live()) ui::SyncChain(transform());
}

namespace {
uint64_t g_placements = 0;
}  // namespace

uint64_t RectTransform::PlacementCount() { return g_placements; }

ContentSizeFitter* RectTransform::Fitter() {
  if (fitterGeneration_ != ContentSizeFitter::Generation()) {
    fitter_ = gameObject()->GetComponent<ContentSizeFitter>();
    fitterGeneration_ = ContentSizeFitter::Generation();
    return fitter_;
  }
  // One we hold may be waiting to be destroyed (no longer found); none stays none
  // until a fitter is made.
  return fitter_ ? gameObject()->GetComponent<ContentSizeFitter>() : nullptr;
}

void RectTransform::Sync() {
  Transform* t = transform();
  if (!t || IsRootCanvasObject(t)) return;
  SyncIn(ui::LocalRect(t->parent()));
}

bool RectTransform::SyncIn(const Rect& parentRect, bool always) {
  Transform* t = transform();
  if (!t) return false;
  // A fitter drives the size first, so the children below are laid out in the new
  // rectangle. (The size does not move the element's own pivot.)
  if (ContentSizeFitter* fitter = Fitter()) fitter->Fit(*this, parentRect);
  const Vector3 lp = t->localPosition();
  // Nothing to take over (the position is the one last written here) and the same
  // inputs: the write would give the same bits.
  if (!always && synced_ && lp.x == written_.x && lp.y == written_.y && written_ == laidPosition_ &&
      t->parent() == syncedParent_ && parentRect == laidParent_ && anchorMin == laidAnchorMin_ &&
      anchorMax == laidAnchorMax_ && pivot == laidPivot_ && anchored_ == laidAnchored_)
    return false;
  Reconcile(parentRect);
  const Vector2 want = AnchorReference(parentRect) + anchored_;
  t->SetLocalPosition({want.x, want.y, lp.z});
  written_ = want;
  syncedParent_ = t->parent();
  synced_ = true;
  laidParent_ = parentRect;
  laidAnchorMin_ = anchorMin;
  laidAnchorMax_ = anchorMax;
  laidPivot_ = pivot;
  laidAnchored_ = anchored_;
  laidPosition_ = want;
  ++g_placements;
  return true;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  ui::SyncChain(transform());
  const ui::ScreenGeometry g = ui::GeometryOf(transform());
  for (int i = 0; i < 4; ++i) corners[i] = Vector3(g.corners[i].x, g.corners[i].y, 0.0f);
}

void RectTransform::Awake() { ui::SyncChain(transform()); }

}  // namespace engine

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
  if (t && !IsRootCanvasObject(t)) Reconcile(ui::LocalRect(t->parent()));
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  anchored_ = p;
  synced_ = false;
  GameObject* go = gameObject();
  if (go && go->scene() && go->scene()->live()) ui::SyncChain(transform());
}

void RectTransform::Sync() {
  Transform* t = transform();
  if (!t || IsRootCanvasObject(t)) return;
  const Rect parentRect = ui::LocalRect(t->parent());
  Reconcile(parentRect);
  // A fitter drives the size first, so the children below are laid out in the new rectangle.
  if (auto* fitter = gameObject()->GetComponent<ContentSizeFitter>())
    fitter->Fit(*this, parentRect);
  const Vector2 want = AnchorReference(parentRect) + anchored_;
  const Vector3 lp = t->localPosition();
  t->SetLocalPosition({want.x, want.y, lp.z});
  written_ = want;
  syncedParent_ = t->parent();
  synced_ = true;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  ui::SyncChain(transform());
  const ui::ScreenGeometry g = ui::GeometryOf(transform());
  for (int i = 0; i < 4; ++i) corners[i] = Vector3(g.corners[i].x, g.corners[i].y, 0.0f);
}

void RectTransform::Awake() { ui::SyncChain(transform()); }

}  // namespace engine

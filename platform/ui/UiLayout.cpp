/*
 * Works out UI rectangles, writes them to the transforms and lists the elements in drawing order.
 * A root canvas is first centred on the screen and scaled, then its tree is walked downwards,
 * because a child's rectangle is computed from its parent's. CollectElements walks the same trees
 * to gather the state inherited from groups and masks; it does no layout, so LayoutAll has to run
 * before it. GeometryOf and ContainsScreenPoint read the transforms and also need an up-to-date
 * chain. Layout and collection share one cached list of root canvases.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

namespace {

Vector2 ScreenSizeFor(const Component& c) {
  Engine* e = c.gameObject() && c.gameObject()->scene() && c.gameObject()->scene()->engine()
                  ? c.gameObject()->scene()->engine()
                  : Engine::CurrentOrNull();
  if (!e) return {};
  return {static_cast<float>(e->screenWidth()), static_cast<float>(e->screenHeight())};
}

// Climbs to the root canvas, or past the topmost parent to an empty rectangle, and applies the
// rectangles on the way back down.
Rect LocalRectIn(const Transform* t, const Canvas* root) {
  if (!t) return {};
  if (root && t == root->transform()) return CanvasRect(*root);
  const Rect p = LocalRectIn(t->parent(), root);
  if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) return rt->RectIn(p);
  const Vector3 lp = t->localPosition();
  // The same rectangle seen from the child's origin: x -50 in the parent is -70 for a child at
  // local x 20.
  return {p.x - lp.x, p.y - lp.y, p.width, p.height};
}

void SyncTree(Transform* t) {
  if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) rt->Sync();
  for (Transform* c : t->children()) SyncTree(c);
}

// The rectangle of a child in its own space, from its parent's: a RectTransform's
// own, else the parent's seen from the child's local position.
Rect ChildRect(const Transform* child, const RectTransform* rt, const Rect& parentRect) {
  if (rt) return rt->RectIn(parentRect);
  const Vector3 lp = child->localPosition();
  return {parentRect.x - lp.x, parentRect.y - lp.y, parentRect.width, parentRect.height};
}

// Places everything below t, whose rectangle is `rect`, top-down.
void SyncBelow(Transform* t, const Rect& rect, bool always) {
  for (Transform* ch : t->children()) {
    RectTransform* rt = ch->gameObject()->GetComponent<RectTransform>();
    if (rt) rt->SyncIn(rect, always);
    SyncBelow(ch, ChildRect(ch, rt, rect), always);
  }
}

void FindRootCanvases(Transform* t, std::vector<Canvas*>& out) {
  if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) {
    out.push_back(c);
    // Stops here, so a canvas nested in another is not listed as a root.
    return;
  }
  for (Transform* ch : t->children()) FindRootCanvases(ch, out);
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Disjoint areas give size 0 rather than a negative one: 0 to 10 and 20 to 30 start at 20 with a
  // width of max(0, -10).
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Lists t before its children, so parents are drawn behind them. The inherited state is passed by
// value, so what one branch changes does not reach its siblings.
void Walk(Transform* t, const Rect& local, Canvas* canvas, float alpha, bool interactable,
          bool blocks, bool clipped, Rect clip, std::vector<UiElement>& out) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy() || go->destroyPending()) return;
  if (RectMask2D* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) {
    const Rect own = GeometryOf(t, local).rect;
    // Nested masks narrow each other, and the mask's own graphic is clipped as well, since it is
    // added after this.
    clip = clipped ? Intersect(clip, own) : own;
    clipped = true;
  }
  for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    if (g->ignoreParentGroups) {
      // Drops what was inherited; without the flag, two nested groups of alpha 0.5 give 0.25.
      alpha = g->alpha;
      interactable = g->interactable;
      blocks = g->blocksRaycasts;
    } else {
      alpha *= g->alpha;
      interactable = interactable && g->interactable;
      blocks = blocks && g->blocksRaycasts;
    }
  }
  if (go->GetComponent<Graphic>() || go->GetComponent<Selectable>())
    out.push_back({go, canvas, alpha, interactable, blocks, clipped, clip, local});
  for (Transform* ch : t->children())
    Walk(ch, ChildRect(ch, ch->gameObject()->GetComponent<RectTransform>(), local), canvas, alpha,
         interactable, blocks, clipped, clip, out);
}

}  // namespace

Canvas* RootCanvasOf(const Transform* t) {
  Canvas* found = nullptr;
  for (; t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

Rect LocalRect(const Transform* t) { return LocalRectIn(t, t ? RootCanvasOf(t) : nullptr); }

void DriveCanvas(Canvas& canvas) {
  Transform* t = canvas.transform();
  const float s = canvas.scaleFactor();
  const Vector2 screen = ScreenSizeFor(canvas);
  const Vector3 ps = t->parent() ? t->parent()->lossyScale() : Vector3::one();
  auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
  t->SetRotation(Quaternion::identity());
  // Divides out the parent's scale so that the world scale ends up as s: with s 2 under a parent
  // scaled 4, the local scale is 0.5. A parent scale of 0 is ignored to avoid dividing by it.
  t->SetLocalScale({div(s, ps.x), div(s, ps.y), div(1.0f, ps.z)});
  t->SetPosition({screen.x / 2, screen.y / 2, 0.0f});
  if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = screen / s;
  }
}

Rect CanvasRect(const Canvas& root) {
  const float s = root.scaleFactor();
  const Vector2 size = ScreenSizeFor(root) / s;
  // The origin is the centre: 1920 x 1080 at scale 2 gives -480, -270, 960, 540.
  return {-size.x / 2, -size.y / 2, size.x, size.y};
}

void SyncChain(Transform* t) {
  if (!t) return;
  Canvas* root = RootCanvasOf(t);
  if (root) DriveCanvas(*root);
  std::vector<Transform*> path;
  for (Transform* p = t; p; p = p->parent()) path.push_back(p);
  // Down from the top, each rectangle handed to the next: above the canvas they
  // stand in an empty rectangle, the canvas places itself.
  Rect rect;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    Transform* n = *it;
    if (root && n == root->transform()) {
      rect = CanvasRect(*root);
      continue;
    }
    RectTransform* rt = n->gameObject()->GetComponent<RectTransform>();
    if (rt) rt->SyncIn(rect);
    rect = ChildRect(n, rt, rect);
  }
}

void LayoutSubtree(Transform* root) {
  if (!root) return;
  Canvas* canvas = RootCanvasOf(root);
  if (!canvas) {
    SyncTree(root);
    return;
  }
  // SyncBelow starts with the children, so the root places itself first, unless it is the canvas,
  // which DriveCanvas places.
  if (root != canvas->transform())
    if (auto* rt = root->gameObject()->GetComponent<RectTransform>()) rt->Sync();
  SyncBelow(root, LocalRect(root), false);
}

// The root canvases of the active scene in hierarchy order. Walking the whole tree
// every frame costs as much as the objects in it, so the list is kept until the
// tree or the set of canvases changes.
static const std::vector<Canvas*>& RootCanvases(Engine& e) {
  struct Cache {
    const Scene* scene = nullptr;
    uint64_t version = 0;
    bool valid = false;
    // The refs notice a destroyed canvas, which the plain pointers in roots cannot; both lists are
    // filled together.
    std::vector<Ref<Canvas>> refs;
    std::vector<Canvas*> roots;
  };
  static Cache cache;
  const Scene* scene = &e.activeScene();
  bool fresh = cache.valid && cache.scene == scene && cache.version == HierarchyVersion();
  if (fresh)
    for (const Ref<Canvas>& r : cache.refs) fresh = fresh && r.get() != nullptr;
  if (!fresh) {
    cache.roots.clear();
    for (GameObject* r : scene->roots()) FindRootCanvases(r->transform(), cache.roots);
    cache.refs.assign(cache.roots.begin(), cache.roots.end());
    cache.scene = scene;
    cache.version = HierarchyVersion();
    cache.valid = true;
  }
  return cache.roots;
}

static void LayoutCanvases(Engine& e, bool always) {
  const std::vector<Canvas*>& roots = RootCanvases(e);
  for (Canvas* c : roots) {
    DriveCanvas(*c);
    SyncBelow(c->transform(), CanvasRect(*c), always);
  }
}

void LayoutAll(Engine& e) { LayoutCanvases(e, false); }
void RelayoutAll(Engine& e) { LayoutCanvases(e, true); }

ScreenGeometry GeometryOf(const Transform* t) { return GeometryOf(t, LocalRect(t)); }

ScreenGeometry GeometryOf(const Transform* t, const Rect& r) {
  ScreenGeometry g;
  const Vector3 c[4] = {
      t->TransformPoint({r.xMin(), r.yMin(), 0}), t->TransformPoint({r.xMin(), r.yMax(), 0}),
      t->TransformPoint({r.xMax(), r.yMax(), 0}), t->TransformPoint({r.xMax(), r.yMin(), 0})};
  for (int i = 0; i < 4; ++i) g.corners[i] = {c[i].x, c[i].y};
  const Vector3 p = t->position();
  const Vector3 s = t->lossyScale();
  g.pivot = {p.x, p.y};
  // Uses position and scale but no rotation, unlike the corners, which go through TransformPoint.
  float x = p.x + r.x * s.x, w = r.width * s.x;
  float y = p.y + r.y * s.y, h = r.height * s.y;
  // A negative scale mirrors the element: x 100 with width -40 becomes x 60 with width 40.
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  g.rect = {x, y, w, h};
  float z = t->rotation().eulerAngles().z;
  // Maps 0 to 360 degrees onto -180 to 180, so 350 becomes -10.
  g.rotation = z > 180.0f ? z - 360.0f : z;
  return g;
}

bool ContainsScreenPoint(const Transform* t, Vector2 p) {
  return ContainsScreenPoint(t, p, LocalRect(t));
}

bool ContainsScreenPoint(const Transform* t, Vector2 p, const Rect& r) {
  const Vector3 s = t->lossyScale();
  // A flattened element has no inverse transform and cannot be hit.
  if (s.x == 0.0f || s.y == 0.0f) return false;
  // Tests in the element's own space, so a rotated element is hit by its real shape; edges count
  // as inside.
  const Vector3 local = t->InverseTransformPoint({p.x, p.y, t->position().z});
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

std::vector<UiElement> CollectElements(Engine& e) {
  // A copy, as the filter and sort below must not touch the cached list.
  std::vector<Canvas*> roots = RootCanvases(e);
  std::erase_if(roots, [](Canvas* c) { return !c->isActiveAndEnabled(); });
  // Stable, so canvases of equal sortingOrder stay in hierarchy order.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  std::vector<UiElement> out;
  for (Canvas* c : roots)
    Walk(c->transform(), CanvasRect(*c), c, 1.0f, true, true, false, Rect(), out);
  return out;
}

}  // namespace engine::ui

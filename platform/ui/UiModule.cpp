#include "platform/ui/UiModule.h"

#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {

bool CatchesPointer(GameObject* go) {
  bool hasGraphic = false;
  for (Graphic* g : go->GetComponents<Graphic>()) {
    hasGraphic = true;
    if (g->isActiveAndEnabled() && g->raycastTarget) return true;
  }
  if (hasGraphic) return false;
  for (Selectable* s : go->GetComponents<Selectable>())
    if (s->isActiveAndEnabled()) return true;
  return false;
}

GameObject* TopmostIn(const std::vector<ui::UiElement>& elems, Vector2 p) {
  for (auto it = elems.rbegin(); it != elems.rend(); ++it) {
    if (!it->blocksRaycasts || !CatchesPointer(it->object)) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;  // masked away
    if (ui::ContainsScreenPoint(it->object->transform(), p)) return it->object;
  }
  return nullptr;
}

// Calls the event on every enabled handler component of the object.
template <class I, class F>
void Send(Engine& e, GameObject* go, const char* callback, F&& fn) {
  if (!go) return;
  Ref<GameObject> keep(go);
  for (size_t i = 0; keep && i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (I* h = dynamic_cast<I*>(c)) e.SafeCall(c, callback, [&] { fn(*h); });
  }
}

}  // namespace

void UiModule::OnSceneLoaded() {
  pointers_.clear();
  ui::LayoutAll(*engine_);
}

void UiModule::BeforeUpdate() {
  Engine& e = *engine_;
  ui::LayoutAll(e);
  const InputState& in = e.input();
  const Vector2 mouse = in.mousePosition();
  // A locked cursor is the player's aim, not a pointer: its clicks are shots.
  const bool locked = in.cursorLock == CursorLockMode::Locked;
  if (in.GetMouseButtonDown(0)) {
    if (!locked) Press(-1, mouse);
  } else if (in.GetMouseButton(0)) {
    Move(-1, mouse);
  } else if (in.GetMouseButtonUp(0)) {
    Release(-1, mouse, false);
  }
  if (in.mouseScrollDelta() != Vector2::zero() && !locked) Scroll(mouse, in.mouseScrollDelta());
  for (const Touch& t : in.touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        Press(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        Move(t.fingerId, t.position);
        break;
      case TouchPhase::Ended:
        Release(t.fingerId, t.position, false);
        break;
      case TouchPhase::Canceled:
        Release(t.fingerId, t.position, true);
        break;
    }
  }
}

void UiModule::Press(int id, Vector2 pos) {
  Engine& e = *engine_;
  Pointer p;
  p.data.pointerId = id;
  p.data.position = p.data.pressPosition = pos;
  GameObject* hit = ui::FindTopmostAt(e, pos);
  p.data.pointerCurrent = hit;
  GameObject* down = ui::FindHandlerObject<IPointerDownHandler>(hit);
  GameObject* click = ui::FindHandlerObject<IPointerClickHandler>(hit);
  p.press = down ? down : click;
  p.click = click;
  p.drag = ui::FindHandlerObject<IDragHandler>(hit);
  p.data.pointerPress = p.press.get();
  // The drag's owner may take the pointer from the first move (a slider).
  Send<IInitializePotentialDragHandler>(
      e, p.drag.get(), "OnInitializePotentialDrag",
      [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p.data); });
  pointers_[id] = p;
  PointerEventData d = p.data;
  Send<IPointerDownHandler>(e, down, "OnPointerDown",
                            [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void UiModule::Scroll(Vector2 pos, Vector2 delta) {
  Engine& e = *engine_;
  GameObject* hit = ui::FindTopmostAt(e, pos);
  PointerEventData d;
  d.position = d.pressPosition = pos;
  d.pointerCurrent = hit;
  d.scrollDelta = delta;
  Send<IScrollHandler>(e, ui::FindHandlerObject<IScrollHandler>(hit), "OnScroll",
                       [&](IScrollHandler& h) { h.OnScroll(d); });
}

void UiModule::Move(int id, Vector2 pos) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;  // pressed before we were watching
  Engine& e = *engine_;
  Pointer& p = it->second;
  p.data.delta = pos - p.data.position;
  p.data.position = pos;
  GameObject* drag = p.drag.get();
  const float travelled = Vector2::Distance(pos, p.data.pressPosition);
  const bool farEnough = p.data.useDragThreshold ? travelled >= dragThreshold : travelled > 0.0f;
  if (drag && !p.data.dragging && farEnough) {
    p.data.dragging = true;
    // A drag that belongs to another object (a scroll view under a button) takes
    // the pointer: the press ends without a click.
    if (p.press.get() != drag) {
      GameObject* press = p.press.get();
      PointerEventData d = p.data;
      p.press.reset();
      p.eligibleForClick = false;
      Send<IPointerUpHandler>(e, press, "OnPointerUp",
                              [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    }
    PointerEventData d = p.data;
    Send<IBeginDragHandler>(e, drag, "OnBeginDrag",
                            [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
  }
  auto again = pointers_.find(id);  // a handler may have ended the scene's pointers
  if (again == pointers_.end()) return;
  Pointer& q = again->second;
  if (q.data.dragging && (q.data.delta.x != 0.0f || q.data.delta.y != 0.0f)) {
    PointerEventData d = q.data;
    Send<IDragHandler>(e, q.drag.get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
  }
}

void UiModule::Release(int id, Vector2 pos, bool canceled) {
  Move(id, pos);
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Engine& e = *engine_;
  Pointer p = it->second;
  pointers_.erase(it);
  GameObject* hit = ui::FindTopmostAt(e, pos);
  p.data.pointerCurrent = hit;
  PointerEventData d = p.data;
  Send<IPointerUpHandler>(e, p.press.get(), "OnPointerUp",
                          [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  GameObject* click = p.click.get();
  if (!canceled && p.eligibleForClick && click &&
      ui::FindHandlerObject<IPointerClickHandler>(hit) == click)
    Send<IPointerClickHandler>(e, click, "OnPointerClick",
                               [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (p.data.dragging)
    Send<IEndDragHandler>(e, p.drag.get(), "OnEndDrag",
                          [&](IEndDragHandler& h) { h.OnEndDrag(d); });
}

namespace ui {

GameObject* FindTopmostAt(Engine& e, Vector2 screenPos) {
  return TopmostIn(CollectElements(e), screenPos);
}

GameObject* FindTopmostAt(Vector2 screenPos) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  LayoutAll(*e);
  return FindTopmostAt(*e, screenPos);
}

bool PressButton(GameObject* go) {
  if (!go || !go->activeInHierarchy() || go->destroyPending()) return false;
  for (Button* b : go->GetComponents<Button>()) {
    if (!b->isActiveAndEnabled() || !b->IsInteractable()) continue;
    b->Press();
    return true;
  }
  return false;
}

bool PressButtonNamed(Engine& e, const std::string& name) {
  std::vector<Ref<GameObject>> named;
  for (auto& go : e.activeScene().objects())
    if (go->name() == name && go->activeInHierarchy() && !go->destroyPending())
      named.emplace_back(go.get());
  for (auto& r : named)
    if (PressButton(r.get())) return true;
  return false;
}

std::vector<UiDrawItem> CollectUiDrawList(Engine& e) {
  LayoutAll(e);
  std::vector<UiDrawItem> out;
  for (const UiElement& el : CollectElements(e)) {
    bool measured = false;
    ScreenGeometry g;
    for (Graphic* gr : el.object->GetComponents<Graphic>()) {
      if (!gr->isActiveAndEnabled()) continue;
      if (!measured) {
        g = GeometryOf(el.object->transform());
        measured = true;
      }
      UiDrawItem item;
      item.object = el.object->name();
      item.rect = g.rect;
      item.pivot = g.pivot;
      item.rotation = g.rotation;
      for (int i = 0; i < 4; ++i) item.corners[i] = g.corners[i];
      item.color = gr->color;
      item.color.a *= el.alpha;
      item.sortingOrder = el.canvas->sortingOrder;
      item.clipped = el.clipped;
      item.clip = el.clip;
      if (auto* text = dynamic_cast<Text*>(gr)) {
        item.kind = UiDrawItem::Kind::Text;
        item.text = text->text;
        item.fontSize = text->fontSize;
        item.alignment = text->alignment;
        item.richText = text->supportRichText;
        item.scale = std::fabs(el.object->transform()->lossyScale().y);
        item.font = text->font.name;
      } else if (auto* image = dynamic_cast<Image*>(gr)) {
        item.kind = UiDrawItem::Kind::Image;
        item.sprite = image->sprite.path;
        item.pixels = image->sprite.pixels();
      }
      out.push_back(std::move(item));
    }
  }
  return out;
}

}  // namespace ui
}  // namespace engine

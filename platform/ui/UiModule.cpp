/*
 * Turns mouse and touch input into pointer events on UI objects and builds the list of items to
 * draw. BeforeUpdate lays the UI out and passes input on to Press, Move, Release or Scroll; a
 * Pointer kept in pointers_ by its id carries the press, click and drag targets from one call to
 * the next. Handlers may end the scene's pointers, so Move looks its pointer up again after
 * sending events and Release works on a copy. CollectUiDrawList uses the same element list as the
 * hit tests, so both agree on what lies on top, and asks HeldButtons which buttons to show
 * pressed.
 */
#include "platform/ui/UiModule.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {

// An object with graphics is hit through them alone: when none is active with raycastTarget on, it
// lets the pointer through, even if it has a Selectable. The Selectable counts for objects without
// a graphic.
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

// Goes from the last drawn to the first, so the first match is the topmost one. An element that
// does not catch the pointer is passed over and the one behind it gets its chance.
GameObject* TopmostIn(const std::vector<ui::UiElement>& elems, Vector2 p) {
  for (auto it = elems.rbegin(); it != elems.rend(); ++it) {
    if (!it->blocksRaycasts || !CatchesPointer(it->object)) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;  // masked away
    if (ui::ContainsScreenPoint(it->object->transform(), p, it->local)) return it->object;
  }
  return nullptr;
}

// Calls the event on every enabled handler component of the object.
template <class I, class F>
void Send(Engine& e, GameObject* go, const char* callback, F&& fn) {
  if (!go) return;
  Ref<GameObject> keep(go);
  // The handler may destroy the object or change its components, so the ref and the size are
  // tested anew on every turn and no iterator is held.
  for (size_t i = 0; keep && i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (I* h = dynamic_cast<I*>(c)) e.SafeCall(c, callback, [&] { fn(*h); });
  }
}

// The markup without its colour tags, so an effect copy takes the effect's colour
// and keeps the sizes and styles that shape the lines.
std::string WithoutColours(const std::string& markup) {
  std::string out;
  out.reserve(markup.size());
  size_t i = 0;
  while (i < markup.size()) {
    if (markup[i] == '<') {
      const size_t close = markup.find('>', i);
      if (close != std::string::npos) {
        const std::string_view tag(markup.data() + i + 1, close - i - 1);
        const bool opening = tag.substr(0, 6) == "color=";
        // An opening tag whose colour does not parse is left in the text, while a closing one is
        // always taken out.
        if ((opening && ui::ParseRichTextColor(tag.substr(6))) || tag == "/color") {
          i = close + 1;
          continue;
        }
      }
    }
    out += markup[i++];
  }
  return out;
}

// A point of the element's parallelogram: (0, 0) its bottom-left corner, (1, 1)
// its top-right one, after rotation.
Vector2 Blend(const Vector2 c[4], float u, float v) {
  // Corner 3 is the bottom right and corner 1 the top left, so u runs along the bottom edge and v
  // up the left one.
  return c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v;
}

// The nine pieces of a sliced image (fewer without the middle or where a border is
// zero), the middle first.
void EmitSliced(const UiDrawItem& base, const Image& image, float scaleX, float scaleY,
                std::vector<UiDrawItem>& out) {
  const Rect r = base.rect;
  const Rect uv = base.uv;
  // The sprite's own pixels (a run-time sprite's rectangle of its texture).
  const Rect sr = image.sprite.rect();
  const float texW = sr.width, texH = sr.height;
  if (texW <= 0 || texH <= 0 || r.width <= 0 || r.height <= 0) {
    out.push_back(base);
    return;
  }
  const SpriteBorder& b = image.border;
  const float ppu = image.pixelsPerUnitMultiplier > 0 ? image.pixelsPerUnitMultiplier : 1.0f;
  // Border sizes on the screen, shrunk together when they do not fit.
  float l = std::max(0.0f, b.left) / ppu * scaleX, rt = std::max(0.0f, b.right) / ppu * scaleX;
  float bt = std::max(0.0f, b.bottom) / ppu * scaleY, tp = std::max(0.0f, b.top) / ppu * scaleY;
  // Left and right shrink by one factor: 30 + 30 pixels in a width of 40 give k = 2/3 and 20 each,
  // which leaves no middle column.
  if (l + rt > r.width) {
    const float k = r.width / (l + rt);
    l *= k;
    rt *= k;
  }
  if (bt + tp > r.height) {
    const float k = r.height / (bt + tp);
    bt *= k;
    tp *= k;
  }
  // Cuts across the rectangle (fractions of it) and across the picture (uv).
  const float xs[4] = {0, l / r.width, 1 - rt / r.width, 1};
  const float ys[4] = {0, bt / r.height, 1 - tp / r.height, 1};
  // These cuts depend on the border in the picture alone, so a shrunk border still shows its whole
  // part of the sprite, just smaller.
  const float us[4] = {uv.x, uv.x + std::clamp(b.left / texW, 0.0f, 1.0f) * uv.width,
                       uv.x + (1 - std::clamp(b.right / texW, 0.0f, 1.0f)) * uv.width,
                       uv.x + uv.width};
  const float vs[4] = {uv.y, uv.y + std::clamp(b.bottom / texH, 0.0f, 1.0f) * uv.height,
                       uv.y + (1 - std::clamp(b.top / texH, 0.0f, 1.0f)) * uv.height,
                       uv.y + uv.height};
  auto piece = [&](int i, int j) {
    // Skips columns and rows without size, such as those of a zero border.
    if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) return;
    UiDrawItem p = base;
    p.rect = Rect(r.x + xs[i] * r.width, r.y + ys[j] * r.height, (xs[i + 1] - xs[i]) * r.width,
                  (ys[j + 1] - ys[j]) * r.height);
    p.corners[0] = Blend(base.corners, xs[i], ys[j]);
    p.corners[1] = Blend(base.corners, xs[i], ys[j + 1]);
    p.corners[2] = Blend(base.corners, xs[i + 1], ys[j + 1]);
    p.corners[3] = Blend(base.corners, xs[i + 1], ys[j]);
    p.uv = Rect(us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]);
    out.push_back(std::move(p));
  };
  if (image.fillCenter) piece(1, 1);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (i != 1 || j != 1) piece(i, j);
}

// Moves an item by screen pixels.
void Offset(UiDrawItem& item, Vector2 d) {
  item.rect.x += d.x;
  item.rect.y += d.y;
  item.pivot = item.pivot + d;
  for (Vector2& c : item.corners) c = c + d;
}

// Shrinks (or grows) an item about a screen point.
void ScaleAbout(UiDrawItem& item, Vector2 centre, float k) {
  // A point keeps its direction from the centre and gets k times its distance: centre 100, x 80
  // and k 0.9 give 82.
  auto at = [&](Vector2 p) { return centre + (p - centre) * k; };
  const Vector2 lo = at(Vector2(item.rect.x, item.rect.y));
  item.rect = Rect(lo.x, lo.y, item.rect.width * k, item.rect.height * k);
  item.pivot = at(item.pivot);
  for (Vector2& c : item.corners) c = at(c);
  item.scale *= k;
}

// The held button at or above the object, if any.
Button* HeldButtonOver(GameObject* go, const std::vector<GameObject*>& held) {
  if (held.empty()) return nullptr;
  // Climbs from the object, so the nearest held button wins when they are nested, and a label
  // inside a button follows it.
  for (Transform* t = go->transform(); t; t = t->parent())
    for (GameObject* h : held)
      if (h == t->gameObject()) return h->GetComponent<Button>();
  return nullptr;
}

}  // namespace

// A button counts as held while a click would still go to it: its press has not been lost to a
// drag, and the pointer is over it now. Sliding off drops it and sliding back brings it back.
std::vector<GameObject*> UiModule::HeldButtons() const {
  std::vector<GameObject*> out;
  if (!engine_) return out;
  for (const auto& [id, p] : pointers_) {
    GameObject* click = p.click.get();
    if (!click || !p.eligibleForClick || p.press.get() != click) continue;
    Button* b = click->GetComponent<Button>();
    if (!b || !b->isActiveAndEnabled() || !b->IsInteractable()) continue;
    GameObject* over = ui::FindTopmostAt(*engine_, p.data.position);
    if (ui::FindHandlerObject<IPointerClickHandler>(over) == click) out.push_back(click);
  }
  return out;
}

void UiModule::OnSceneLoaded() {
  // Pointers of the old scene end here without events; a finger still down is ignored by Move and
  // Release until it presses again.
  pointers_.clear();
  ui::LayoutAll(*engine_);
}

void UiModule::BeforeUpdate() {
  Engine& e = *engine_;
  // The hit tests below read the transforms, so these must be placed first.
  ui::LayoutAll(e);
  const InputState& in = e.input();
  const Vector2 mouse = in.mousePosition();
  // A locked cursor is the player's aim, not a pointer: its clicks are shots.
  const bool locked = in.cursorLock == CursorLockMode::Locked;
  // The mouse uses id -1. Move and Release run even with a locked cursor, so a press made before
  // locking still gets its end.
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
  // The object that takes the press, or the click target when nothing handles the press itself.
  p.press = down ? down : click;
  p.click = click;
  p.drag = ui::FindHandlerObject<IDragHandler>(hit);
  p.data.pointerPress = p.press.get();
  // The drag's owner may take the pointer from the first move (a slider).
  Send<IInitializePotentialDragHandler>(
      e, p.drag.get(), "OnInitializePotentialDrag",
      [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p.data); });
  // Stored after the handler above, which may change p.data and so the drag threshold, and before
  // OnPointerDown, whose handler may end the scene's pointers.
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
  // The straight distance from the press, not the length of the path: 3 pixels out and back count
  // as 0.
  const float travelled = Vector2::Distance(pos, p.data.pressPosition);
  const bool farEnough = p.data.useDragThreshold ? travelled >= dragThreshold : travelled > 0.0f;
  if (drag && !p.data.dragging && farEnough) {
    p.data.dragging = true;
    // A drag that belongs to another object (a scroll view under a button) takes
    // the pointer: the press ends without a click.
    if (p.press.get() != drag) {
      GameObject* press = p.press.get();
      PointerEventData d = p.data;
      // Reset after the object is fetched; from here on Release has nobody to send a second
      // OnPointerUp to.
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
  // The move that starts the drag also gets here, so OnDrag follows OnBeginDrag in the same call;
  // a pointer that stands still sends none.
  if (q.data.dragging && (q.data.delta.x != 0.0f || q.data.delta.y != 0.0f)) {
    PointerEventData d = q.data;
    Send<IDragHandler>(e, q.drag.get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
  }
}

void UiModule::Release(int id, Vector2 pos, bool canceled) {
  // The last stretch of movement counts too: it may start or continue a drag before the press
  // ends.
  Move(id, pos);
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Engine& e = *engine_;
  // Copied and erased before the handlers below run, so one that clears pointers_ cannot pull the
  // data away from under them.
  Pointer p = it->second;
  pointers_.erase(it);
  GameObject* hit = ui::FindTopmostAt(e, pos);
  p.data.pointerCurrent = hit;
  PointerEventData d = p.data;
  Send<IPointerUpHandler>(e, p.press.get(), "OnPointerUp",
                          [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // A click needs the release over the same click target as the press. A cancelled touch gets no
  // click but still goes through OnPointerUp and, after a drag, OnEndDrag.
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

// Expects the layout to be up to date; the overload without an engine lays out first.
GameObject* FindTopmostAt(Engine& e, Vector2 screenPos) {
  return TopmostIn(CollectElements(e), screenPos);
}

GameObject* FindTopmostAt(Vector2 screenPos) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  LayoutAll(*e);
  return FindTopmostAt(*e, screenPos);
}

// Presses the first usable button on the object, without testing whether something else covers it
// or whether it is on the screen.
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
  // Collected first, because a press may change the scene's object list; an object destroyed
  // before its turn yields null and is passed over.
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
  const UiModule* module = e.GetModule<UiModule>();
  const std::vector<GameObject*> held = module ? module->HeldButtons() : std::vector<GameObject*>{};
  for (const UiElement& el : CollectElements(e)) {
    bool measured = false;
    ScreenGeometry g;
    for (Graphic* gr : el.object->GetComponents<Graphic>()) {
      if (!gr->isActiveAndEnabled()) continue;
      if (!measured) {
        g = GeometryOf(el.object->transform(), el.local);
        measured = true;
      }
      const Vector3 lossy = el.object->transform()->lossyScale();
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
      Image* image = nullptr;
      if (auto* text = dynamic_cast<Text*>(gr)) {
        item.kind = UiDrawItem::Kind::Text;
        item.text = text->text;
        item.fontSize = text->fontSize;
        item.alignment = text->alignment;
        item.richText = text->supportRichText;
        item.scale = std::fabs(lossy.y);
        item.font = text->font.name;
      } else if ((image = dynamic_cast<Image*>(gr))) {
        item.kind = UiDrawItem::Kind::Image;
        item.sprite = image->sprite.path;
        item.pixels = image->sprite.pixels();
        // A run-time sprite may show a part of its texture.
        if (image->sprite.created()) {
          const float tw = static_cast<float>(image->sprite.width());
          const float th = static_cast<float>(image->sprite.height());
          const Rect sr = image->sprite.rect();
          // A rectangle of 64 x 32 at 32, 0 in a 128 x 64 texture gives uv 0.25, 0, 0.5, 0.5.
          if (tw > 0 && th > 0) item.uv = Rect(sr.x / tw, sr.y / th, sr.width / tw, sr.height / th);
        }
      }
      if (Button* b = HeldButtonOver(el.object, held)) {
        item.color = Color(item.color.r * b->pressedColor.r, item.color.g * b->pressedColor.g,
                           item.color.b * b->pressedColor.b, item.color.a * b->pressedColor.a);
        const Rect br = GeometryOf(b->transform()).rect;
        // Scaled about the button's centre rather than the item's own, so a label or icon inside
        // shrinks along with the button.
        ScaleAbout(item, Vector2(br.x + br.width / 2, br.y + br.height / 2), b->pressedScale);
        // The pressed sprite replaces the image on the button's own object, not those of its
        // children. It is given by path, so run-time pixels and their uv part are dropped.
        if (image && b->gameObject() == el.object && !b->pressedSprite.path.empty()) {
          item.sprite = b->pressedSprite.path;
          item.pixels = nullptr;
          item.uv = Rect(0, 0, 1, 1);
        }
      }
      // Effect copies first, so they lie behind.
      const float scaleX = std::fabs(lossy.x), scaleY = std::fabs(lossy.y);
      const size_t first = out.size();
      for (Shadow* fx : el.object->GetComponents<Shadow>()) {
        if (!fx->isActiveAndEnabled()) continue;
        for (int i = 0; i < fx->CopyCount(); ++i) {
          UiDrawItem copy = item;
          const Vector2 d = fx->CopyOffset(i);
          Offset(copy, Vector2(d.x * scaleX, d.y * scaleY));
          copy.color = fx->effectColor;
          // Uses the graphic's own alpha, not the tinted one of a held button.
          copy.color.a *= el.alpha * (fx->useGraphicAlpha ? gr->color.a : 1.0f);
          if (copy.kind == UiDrawItem::Kind::Text) {
            copy.kind = UiDrawItem::Kind::TextEffect;
            if (copy.richText) copy.text = WithoutColours(copy.text);
          }
          out.push_back(std::move(copy));
        }
      }
      // Sliced copies slice too.
      if (image && image->type == ImageType::Sliced &&
          (!image->sprite.path.empty() || image->sprite.created())) {
        // Takes the copies back out and slices them one by one, then the item itself, so no slice
        // of the item lies under a copy.
        std::vector<UiDrawItem> whole(out.begin() + static_cast<long>(first), out.end());
        out.resize(first);
        whole.push_back(item);
        for (const UiDrawItem& w : whole) EmitSliced(w, *image, scaleX, scaleY, out);
      } else {
        out.push_back(std::move(item));
      }
    }
  }
  return out;
}

}  // namespace ui
}  // namespace engine

#pragma once
// The retained UI's engine module: each frame it lays the canvases out and turns
// the pointer input (mouse button 0, touches) into pointer events, drags and
// clicks, and the mouse wheel into scroll events, on the topmost element under
// the pointer. Plus the queries renderers, tests and the scenario runner use.
#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/media/Assets.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

struct UiDrawItem {
  // TextEffect: a Shadow's or Outline's copy of a text, drawn like a text behind it
  // (kept apart so what reads the player's texts does not count the copies).
  enum class Kind { Image, Text, TextEffect };
  Kind kind = Kind::Image;
  std::string object;  // the element's object name
  Rect rect;           // screen pixels, bottom-left origin, before rotation
  Vector2 pivot;       // the point rotation turns about
  float rotation = 0;  // degrees, counter-clockwise
  Vector2 corners[4];  // after rotation: bottom-left, top-left, top-right, bottom-right
  Color color;         // CanvasGroup alpha included
  std::string text;
  int fontSize = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;  // text holds markup (RichText.h)
  float scale = 1;       // screen pixels per UI unit (font sizes are units)
  std::string font;
  std::string sprite;  // asset path, empty for a plain rectangle (or a run-time sprite)
  // The part of the picture shown on the corners, in fractions of the picture from
  // its bottom-left corner: the whole picture, one piece of a sliced image, or a
  // sprite's rectangle of its texture.
  Rect uv{0, 0, 1, 1};
  std::shared_ptr<const PixelBuffer> pixels;  // a run-time sprite's decoded picture
  int sortingOrder = 0;
  bool clipped = false;  // drawn only inside `clip` (a RectMask2D above it)
  Rect clip;
};

class UiModule : public EngineModule {
 public:
  // Pixels a pointer travels before a press becomes a drag.
  float dragThreshold = 10.0f;

  void OnInstalled(Engine& e) override { engine_ = &e; }
  void BeforeUpdate() override;
  void OnSceneUnloading() override { pointers_.clear(); }
  void OnSceneLoaded() override;
  // The interactable buttons a pointer holds now: pressed on and still over them.
  std::vector<GameObject*> HeldButtons() const;

 private:
  struct Pointer {
    PointerEventData data;
    Ref<GameObject> press;  // object that got the press (down handler, else click handler)
    Ref<GameObject> click;  // click handler at press time
    Ref<GameObject> drag;   // drag handler at press time
    bool eligibleForClick = true;
  };
  void Press(int id, Vector2 pos);
  void Move(int id, Vector2 pos);
  void Release(int id, Vector2 pos, bool canceled);
  void Scroll(Vector2 pos, Vector2 delta);
  Engine* engine_ = nullptr;
  std::map<int, Pointer> pointers_;
};

namespace ui {
// The topmost element under a screen point (pixels, bottom-left origin) that
// catches the pointer: an enabled Graphic with raycastTarget, or a control with no
// Graphic of its own; inside a CanvasGroup that blocks raycasts. nullptr if none.
GameObject* FindTopmostAt(Vector2 screenPos);
GameObject* FindTopmostAt(Engine& e, Vector2 screenPos);
// Clicks the interactable Button on that active object (what "press NAME" does);
// false when there is none or it is not interactable.
bool PressButton(GameObject* go);
// PressButton on the active objects of that name in scene order, until one takes it.
bool PressButtonNamed(Engine& e, const std::string& name);
// What the canvases draw, bottom to top. A sliced image gives its pieces (the
// middle first, then the bottom row, middle row and top row, left to right), each
// an image item with its corners and uv; a Shadow or Outline gives its copies
// just before the graphic; held buttons are drawn pressed (Button.h).
std::vector<UiDrawItem> CollectUiDrawList(Engine& e);
// The nearest object at or above `from` with an enabled component implementing I.
template <class I>
GameObject* FindHandlerObject(GameObject* from);
}  // namespace ui

template <class I>
GameObject* ui::FindHandlerObject(GameObject* from) {
  for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return t->gameObject();
  return nullptr;
}

}  // namespace engine

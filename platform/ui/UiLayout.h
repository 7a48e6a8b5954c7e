#pragma once
// Geometry of the retained UI: rectangles from the anchors up the RectTransform
// chain, the canvas transform that makes world positions screen pixels, and the
// element list in drawing order that drawing and pointer hits share.
#include <vector>

#include "platform/Math.h"

namespace engine {

class Engine;
class Canvas;
class GameObject;
class Transform;

namespace ui {

// The outermost object with a Canvas at or above t (nullptr when none).
Canvas* RootCanvasOf(const Transform* t);
// The rectangle of t in its own space (UI units, pivot at the origin). A root
// canvas covers the screen; an object without a RectTransform keeps its parent's
// rectangle.
Rect LocalRect(const Transform* t);
// Places a root canvas: centred on the screen, scaled by its scale factor.
void DriveCanvas(Canvas& canvas);
// Brings the canvas and every RectTransform from it down to t up to date.
void SyncChain(Transform* t);
// The same for every canvas of the engine's scene (inactive parts included).
void LayoutAll(Engine& e);
void LayoutSubtree(Transform* root);

struct ScreenGeometry {
  Vector2 corners[4];  // bottom-left, top-left, top-right, bottom-right
  Rect rect;           // before rotation: pixels, bottom-left origin
  Vector2 pivot;       // screen point the rotation turns about
  float rotation = 0;  // degrees, counter-clockwise
};
// Of an element whose chain is up to date.
ScreenGeometry GeometryOf(const Transform* t);
bool ContainsScreenPoint(const Transform* t, Vector2 p);

struct UiElement {
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;  // its root canvas
  float alpha = 1.0f;        // CanvasGroup alpha product
  bool interactable = true;
  bool blocksRaycasts = true;
  bool clipped = false;  // under a RectMask2D: drawn and hit only inside `clip`
  Rect clip;             // screen pixels, bottom-left origin
};
// Active elements of enabled root canvases that draw or catch the pointer,
// bottom to top.
std::vector<UiElement> CollectElements(Engine& e);

}  // namespace ui
}  // namespace engine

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
// The rectangle a root canvas covers in its own space: the screen in UI units.
Rect CanvasRect(const Canvas& root);
// Places a root canvas: centred on the screen, scaled by its scale factor.
void DriveCanvas(Canvas& canvas);
// Brings the canvas and every RectTransform from it down to t up to date.
void SyncChain(Transform* t);
// The same for every canvas of the engine's scene (inactive parts included), in
// one walk down from each root canvas that hands each rectangle to the children.
// An element is written only when what it is placed by changed since it was
// last placed (RectTransform::SyncIn), so a frame in which nothing changed
// writes nothing.
void LayoutAll(Engine& e);
// LayoutAll writing every element whether or not anything changed: what a layout
// from scratch gives, for checking the other against.
void RelayoutAll(Engine& e);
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
// The same with the element's LocalRect already worked out.
ScreenGeometry GeometryOf(const Transform* t, const Rect& local);
bool ContainsScreenPoint(const Transform* t, Vector2 p, const Rect& local);

struct UiElement {
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;  // its root canvas
  float alpha = 1.0f;        // CanvasGroup alpha product
  bool interactable = true;
  bool blocksRaycasts = true;
  bool clipped = false;  // under a RectMask2D: drawn and hit only inside `clip`
  Rect clip;             // screen pixels, bottom-left origin
  Rect local;            // its LocalRect at the time of the walk
};
// Active elements of enabled root canvases that draw or catch the pointer,
// bottom to top.
std::vector<UiElement> CollectElements(Engine& e);

}  // namespace ui
}  // namespace engine

#pragma once
// Pointer events of the retained UI. A component that implements one of these
// interfaces receives the event when the pointer acts on its object or on an
// element below it (the nearest object up the hierarchy with a handler wins).
#include "platform/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = -1;                    // -1 the mouse, else the touch's finger id
  Vector2 position;                      // screen pixels, bottom-left origin
  Vector2 pressPosition;                 // where the pointer went down
  Vector2 delta;                         // movement since the last event of this pointer
  GameObject* pointerPress = nullptr;    // object that received the press
  GameObject* pointerCurrent = nullptr;  // topmost element under the pointer now
  bool dragging = false;
  // Set false by an IInitializePotentialDragHandler for controls that follow the
  // pointer from its first move (sliders), instead of after the drag threshold.
  bool useDragThreshold = true;
  Vector2 scrollDelta;  // mouse wheel, for IScrollHandler
};

// Sent at the press to the object that would receive the drag.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
// Sent to the object that received the press, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// Press and release on the same handler, without a drag taking the pointer.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};

// The mouse wheel turned over the element (scrollDelta: wheel steps, y up).
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& e) = 0;
};

}  // namespace engine

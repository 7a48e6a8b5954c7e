#pragma once
// Pointer events of an object bound to operations in the scene file, for screens
// whose code reacts to the player's own drags (a carousel that stops gliding when
// the player takes hold of it):
//
//   {"type": "EventTrigger",
//    "onBeginDrag": [{"target": "#menu", "component": "SliderMenu", "operation": "ContentDrag"}]}
//
// It sits beside the control it watches (a scroll view): the UI sends an object's
// pointer events to every handler component on it.
#include "platform/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  UiEvent onPointerDown;
  UiEvent onPointerUp;
  UiEvent onPointerClick;
  UiEvent onBeginDrag;
  UiEvent onDrag;
  UiEvent onEndDrag;

  void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(this, "onPointerDown"); }
  void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(this, "onPointerUp"); }
  void OnPointerClick(const PointerEventData&) override {
    onPointerClick.Invoke(this, "onPointerClick");
  }
  void OnBeginDrag(const PointerEventData&) override { onBeginDrag.Invoke(this, "onBeginDrag"); }
  void OnDrag(const PointerEventData&) override { onDrag.Invoke(this, "onDrag"); }
  void OnEndDrag(const PointerEventData&) override { onEndDrag.Invoke(this, "onEndDrag"); }
};

}  // namespace engine

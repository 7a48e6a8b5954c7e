#pragma once
// Lets the player drag a UI element with the finger or the mouse: while the pointer
// that went down on the element is held, the element's centre follows it.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"

namespace ironvale {

class UIElementDragger : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
 public:
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void Update() override;

  bool dragging() const { return dragging_; }

 private:
  // Where the followed pointer is now, screen pixels.
  engine::Vector2 PointerPosition() const;

  bool dragging_ = false;
  int pointerId_ = -1;  // -1 the mouse, else the finger that pressed
  engine::Vector2 lastEventPosition_;
};

}  // namespace ironvale

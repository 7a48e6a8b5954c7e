#include "controls/UIElementDragger.h"

#include "platform/Input.h"
#include "platform/Transform.h"

namespace ironvale {

void UIElementDragger::OnPointerDown(const engine::PointerEventData& e) {
  dragging_ = true;
  pointerId_ = e.pointerId;
  lastEventPosition_ = e.position;
}

// Sent wherever the pointer is released: the element stops following at once.
void UIElementDragger::OnPointerUp(const engine::PointerEventData&) { dragging_ = false; }

void UIElementDragger::Update() {
  if (!dragging_) return;
  const engine::Vector2 p = PointerPosition();
  transform()->SetPosition(engine::Vector3(p.x, p.y, 0));
}

engine::Vector2 UIElementDragger::PointerPosition() const {
  if (pointerId_ < 0) {
    const engine::Vector3 m = engine::Input::mousePosition();
    return {m.x, m.y};
  }
  for (int k = 0; k < engine::Input::touchCount(); ++k) {
    const engine::Touch t = engine::Input::GetTouch(k);
    if (t.fingerId == pointerId_) return t.position;
  }
  return lastEventPosition_;  // the finger has just left; its release is on its way
}

}  // namespace ironvale

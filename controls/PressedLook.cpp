/*
 * Update tests the live touches against the button's corners and hands the result to Show, which
 * recolours the Image only when the state flips. Awake has to store the normal colour first,
 * because Show restores it.
 */
#include "controls/PressedLook.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ironvale {

void PressedLook::Awake() {
  if (auto* image = GetComponent<engine::Image>()) normal_ = image->color;
}

void PressedLook::Show(bool on) {
  if (on == pressed_) return;
  pressed_ = on;
  if (auto* image = GetComponent<engine::Image>()) image->color = on ? pressedColor : normal_;
}

// Update does not run while disabled, so a held button would otherwise keep its pressed colour.
void PressedLook::OnDisable() { Show(false); }

void PressedLook::Update() {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return;
  engine::Vector3 c[4];
  rt->GetWorldCorners(c);
  // Opposite corners bound the rectangle, and min/max keep each range ordered if the element is
  // mirrored. Touch pixels are compared with these values unconverted.
  const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
  const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
  bool on = false;
  for (int i = 0; i < engine::Input::touchCount() && !on; ++i) {
    const engine::Touch t = engine::Input::GetTouch(i);
    if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
    on = t.position.x >= x0 && t.position.x <= x1 && t.position.y >= y0 && t.position.y <= y1;
  }
  Show(on);
}

void PressedLook::Reflect(engine::TypeBuilder<PressedLook>& t) {
  t.Field("pressedColor", &PressedLook::pressedColor);
}

}  // namespace ironvale

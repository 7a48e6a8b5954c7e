/*
 * Fit converts the margin to canvas units and insets the element by a negative sizeDelta on fully
 * stretched anchors.
 */
#include "controls/SafeArea.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ironvale {

float SafeArea::MarginUnits() const {
  float scale = 1;
  // The search starts at the element itself and passes over nested canvases; without a root canvas
  // the scale stays 1.
  for (engine::Transform* t = transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<engine::Canvas>(); c && c->isRootCanvas()) {
      scale = c->scaleFactor();
      break;
    }
  const int shortSide = std::min(engine::Screen::width(), engine::Screen::height());
  // On a 1280 by 720 screen at scale 2, 0.04 gives 0.04 * 720 / 2 = 14.4 units, hence a sizeDelta
  // of -28.8 per axis.
  return scale > 0 ? margin * static_cast<float>(shortSide) / scale : 0;
}

void SafeArea::Fit() {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return;
  const float m = MarginUnits();
  const engine::Vector2 size{-2 * m, -2 * m};
  // Unchanged inputs give identical floats, so exact comparison suffices and a steady screen
  // causes no writes.
  if (rt->sizeDelta.x == size.x && rt->sizeDelta.y == size.y) return;
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = size;
  rt->SetAnchoredPosition({0, 0});
}

// Fitted before the first layout, and again after each frame for a screen that
// changed size (a rotation, a resized window).
void SafeArea::Awake() { Fit(); }

void SafeArea::LateUpdate() { Fit(); }

void SafeArea::Reflect(engine::TypeBuilder<SafeArea>& t) { t.Field("margin", &SafeArea::margin); }

}  // namespace ironvale

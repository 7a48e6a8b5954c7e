/*
 * Polls the sniper kit's scope flags each LateUpdate, switches the child graphics only when that
 * state changes, and refits lens and bands while shown. Enabling the component claims the scope
 * drawing through hudDrawsScope; disabling it gives the drawing back.
 */
#include "dressing/ScopeOverlay.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/packages/sniper/Gun.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace ironvale {

using engine::sniper::Gun;

void ScopeOverlay::OnEnable() {
  Gun::hudDrawsScope = true;
  Show(false);
}

void ScopeOverlay::OnDisable() { Gun::hudDrawsScope = false; }

void ScopeOverlay::Show(bool on) {
  shown_ = on;
  for (engine::Graphic* g : gameObject()->GetComponentsInChildren<engine::Graphic>(true))
    g->SetEnabled(on);
}

void ScopeOverlay::LateUpdate() {
  const bool on = Gun::scopeOn && Gun::showCrosshair;
  if (on != shown_) Show(on);
  if (!on) return;
  auto* own = GetComponent<engine::RectTransform>();
  if (!own) return;
  const engine::Rect area = own->rect();
  const float side = std::min(area.width, area.height);
  if (lens) lens->sizeDelta = {side, side};
  for (auto& band : bands) {
    if (!band) continue;
    engine::Vector2 size = band->sizeDelta;
    // A band's width is its anchor span plus sizeDelta: on 1280 x 720 the span of 640 less 360
    // leaves 280.
    if (band->anchorMin.x == 0.5f || band->anchorMax.x == 0.5f) size.x = -side / 2;
    if (band->anchorMin.y == 0.5f || band->anchorMax.y == 0.5f) size.y = -side / 2;
    band->sizeDelta = size;
  }
}

}  // namespace ironvale

#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/ui/UiLayout.h"

namespace engine {

float Canvas::scaleFactor() const {
  Engine* e = gameObject() && gameObject()->scene() && gameObject()->scene()->engine()
                  ? gameObject()->scene()->engine()
                  : Engine::CurrentOrNull();
  if (!e) return 1.0f;
  const float w = static_cast<float>(e->screenWidth());
  const float h = static_cast<float>(e->screenHeight());
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
  return ScaleFor(w, h, referenceResolution, screenMatchMode, matchWidthOrHeight);
}

float Canvas::ScaleFor(float w, float h, Vector2 reference, ScreenMatchMode mode, float match) {
  if (reference.x <= 0 || reference.y <= 0 || w <= 0 || h <= 0) return 1.0f;
  const float sw = w / reference.x, sh = h / reference.y;
  switch (mode) {
    case ScreenMatchMode::Expand:
      return std::min(sw, sh);
    case ScreenMatchMode::Shrink:
      return std::max(sw, sh);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  const float lw = std::log2(sw), lh = std::log2(sh);
  return std::exp2(lw + (lh - lw) * Mathf::Clamp01(match));
}

// The UI caches which canvases are roots; a canvas coming or going changes that.
Canvas::Canvas() { BumpHierarchyVersion(); }
Canvas::~Canvas() { BumpHierarchyVersion(); }

bool Canvas::isRootCanvas() const { return ui::RootCanvasOf(transform()) == this; }

// Lays out the whole tree before the elements below wake, so their positions are
// right in their own first callbacks.
void Canvas::Awake() {
  if (Canvas* root = ui::RootCanvasOf(transform())) {
    ui::DriveCanvas(*root);
    ui::LayoutSubtree(transform());
  }
}

}  // namespace engine

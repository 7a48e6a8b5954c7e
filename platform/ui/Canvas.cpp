#include "platform/ui/Canvas.h"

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
  const float lw = std::log2(w / referenceResolution.x);
  const float lh = std::log2(h / referenceResolution.y);
  return std::exp2(lw + (lh - lw) * Mathf::Clamp01(matchWidthOrHeight));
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

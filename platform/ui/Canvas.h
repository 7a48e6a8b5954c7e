#pragma once
// The root of a screen-space UI. Its reference rectangle is scaled to the screen
// by scale = (W/refW)^(1-m) * (H/refH)^m with m = matchWidthOrHeight (0 matches the
// width, 1 the height, the default 0.5 is the geometric mean); a reference
// resolution with a zero side keeps one UI unit per pixel. Canvases draw in
// increasing sortingOrder, ties in hierarchy order. A canvas inside another one is
// laid out and drawn in place as an ordinary element of its parent canvas.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // UI units to screen pixels for the current screen size.
  float scaleFactor() const;
  // Whether this canvas has no canvas above it.
  bool isRootCanvas() const;

  Canvas();
  ~Canvas() override;
  void Awake() override;
};

}  // namespace engine

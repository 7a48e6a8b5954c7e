#pragma once
// The root of a screen-space UI. Its reference rectangle is scaled to the screen:
// by default (Expand) by min(W/refW, H/refH), so the whole reference rectangle fits
// on any screen, a phone of any shape or a 4:3 tablet (the extra room goes to the
// anchors); Shrink takes the max; MatchWidthOrHeight takes
// (W/refW)^(1-m) * (H/refH)^m with m = matchWidthOrHeight (0 matches the width, 1
// the height, 0.5 the geometric mean). On a screen of the reference's shape all
// three agree. A reference resolution with a zero side keeps one UI unit per pixel. Canvases draw in
// increasing sortingOrder, ties in hierarchy order. A canvas inside another one is
// laid out and drawn in place as an ordinary element of its parent canvas.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1280, 720};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // UI units to screen pixels for the current screen size.
  float scaleFactor() const;
  static float ScaleFor(float screenW, float screenH, Vector2 reference, ScreenMatchMode mode,
                        float matchWidthOrHeight);
  // Whether this canvas has no canvas above it.
  bool isRootCanvas() const;

  Canvas();
  ~Canvas() override;
  void Awake() override;
};

}  // namespace engine

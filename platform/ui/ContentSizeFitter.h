#pragma once
// Sizes its object's rectangle to the Text on the same object: with
// PreferredSize on the vertical axis the height follows the text wrapped at the
// rectangle's width, on the horizontal axis the width follows the widest line
// (unwrapped). It runs in the UI layout, before the rectangle is placed, so a
// scroll view's content grows and shrinks with its text. Sizes are measured as
// the renderer draws them: with the window's font, else with the estimate of
// TextLayout.h.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class RectTransform;

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  ContentSizeFitter();
  ~ContentSizeFitter() override;
  // Changes whenever a fitter is made or destroyed, so an element may keep the
  // one it found until then.
  static uint64_t Generation();

  // Adjusts rt's sizeDelta for a parent rectangle (UI units). Called by the layout.
  void Fit(RectTransform& rt, const Rect& parentRect);
  // The text's preferred size in UI units at that wrap width (0: no wrapping).
  Vector2 PreferredSize(float wrapWidth);

 private:
  // The last measure, kept while nothing it depends on changes.
  struct Measured {
    std::string text;
    int fontSize = 0;
    bool rich = true;
    float wrap = -1, scale = 0;
    const void* metrics = nullptr;
    Vector2 size;
  } last_;
  bool missingLogged_ = false;
};

}  // namespace engine

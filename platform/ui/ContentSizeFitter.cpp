/*
 * Measures the object's Text in drawn pixels and writes the size, in UI units, into sizeDelta.
 * RectTransform's layout calls Fit before placing the element, and PreferredSize reuses its last
 * measure while the inputs match. Making or destroying a fitter bumps a counter that makes
 * RectTransform look its own up again.
 */
#include "platform/ui/ContentSizeFitter.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace engine {

namespace {
uint64_t g_generation = 1;
}  // namespace

ContentSizeFitter::ContentSizeFitter() { ++g_generation; }
ContentSizeFitter::~ContentSizeFitter() { ++g_generation; }
uint64_t ContentSizeFitter::Generation() { return g_generation; }

Vector2 ContentSizeFitter::PreferredSize(float wrapWidth) {
  Text* text = gameObject() ? gameObject()->GetComponent<Text>() : nullptr;
  if (!text) return {};
  // Measured in the pixels it is drawn at, so rounding of the font size matches.
  float scale = transform() ? std::fabs(transform()->lossyScale().y) : 1.0f;
  if (!(scale > 0)) scale = 1.0f;
  ui::TextMetrics& m = ui::CurrentTextMetrics();
  if (last_.metrics == &m && last_.text == text->text && last_.fontSize == text->fontSize &&
      last_.rich == text->supportRichText && last_.wrap == wrapWidth && last_.scale == scale)
    return last_.size;
  const ui::TextBlock block = ui::LayoutText(text->text, text->supportRichText, text->fontSize,
                                             text->color, scale, wrapWidth * scale, m);
  // Rounds up to whole pixels before converting back: 100.3 pixels at scale 2 become 101 / 2 =
  // 50.5 units.
  last_ = {text->text,
           text->fontSize,
           text->supportRichText,
           wrapWidth,
           scale,
           &m,
           {std::ceil(block.width) / scale, std::ceil(block.height) / scale}};
  return last_.size;
}

void ContentSizeFitter::Fit(RectTransform& rt, const Rect& parentRect) {
  if (!isActiveAndEnabled()) return;
  if (!gameObject()->GetComponent<Text>()) {
    if (!missingLogged_)
      log::Error("ContentSizeFitter on " + gameObject()->name() + " has no Text to fit");
    missingLogged_ = true;
    return;
  }
  // RectIn adds the anchored span back, so it is subtracted here: a 260-unit text in a 200-unit
  // span gives sizeDelta 60.
  if (horizontalFit == FitMode::PreferredSize)
    rt.sizeDelta.x = PreferredSize(0).x - parentRect.width * (rt.anchorMax.x - rt.anchorMin.x);
  if (verticalFit == FitMode::PreferredSize) {
    // Comes after the horizontal fit because the text wraps at the width just set; the floor of 1
    // matters since 0 means no wrapping.
    const float width = parentRect.width * (rt.anchorMax.x - rt.anchorMin.x) + rt.sizeDelta.x;
    rt.sizeDelta.y = PreferredSize(std::max(width, 1.0f)).y -
                     parentRect.height * (rt.anchorMax.y - rt.anchorMin.y);
  }
}

}  // namespace engine

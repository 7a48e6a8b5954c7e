/*
 * Judges each text of the UI draw list against what is drawn after it and what stands around it.
 * CheckReadability takes the glyph box from InkOf, cuts it to the text's clip and drops texts that
 * are transparent, clipped away or covered. For the rest it collects problems and adds the text to
 * the shown list, and a last pass compares the shown texts in pairs. It relies on the list being
 * in draw order, where a later item lies on top.
 */
#include "tests/support/Readability.h"

#include <algorithm>
#include <cstdio>

#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiModule.h"

namespace testing_support {

namespace {

using engine::Rect;
using engine::UiDrawItem;

constexpr float kSlack = 1.0f;  // pixels of rounding allowed at every edge

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that do not meet give a width or height of 0, never a negative one, so callers can
  // test for an empty result with <= 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
bool Inside(const Rect& inner, const Rect& outer) {
  // An outer left edge at 100 accepts an inner one at 99.2 but not at 98.9.
  return inner.xMin() >= outer.xMin() - kSlack && inner.yMin() >= outer.yMin() - kSlack &&
         inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}
bool Overlap(const Rect& a, const Rect& b) {
  const Rect i = Intersect(a, b);
  // The shared area must exceed the slack both ways: a strip 1 pixel wide is no overlap, one of
  // 1.5 by 20 is.
  return i.width > kSlack && i.height > kSlack;
}
std::string Str(const Rect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
  return buf;
}

// The glyphs' box: each line laid out as the renderer lays it out.
bool InkOf(const UiDrawItem& item, Rect& ink) {
  // Without a positive scale or font size the layout falls back to 1 and 14.
  const float scale = item.scale > 0 ? item.scale : 1.0f;
  const engine::ui::TextBlock block =
      engine::ui::LayoutText(item.text, item.richText, item.fontSize > 0 ? item.fontSize : 14,
                             item.color, scale, item.rect.width, engine::ui::CurrentTextMetrics());
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  const std::vector<engine::Vector2> starts =
      engine::ui::PlaceLines(block, item.rect, item.alignment);
  for (size_t i = 0; i < block.lines.size(); ++i) {
    const engine::ui::TextLine& l = block.lines[i];
    // An empty line has a start but no glyphs, so it must not stretch the box; a text with only
    // such lines makes the function return false.
    if (l.pieces.empty()) continue;
    const float lx0 = starts[i].x, lx1 = starts[i].x + l.width;
    // y grows upwards and the start is the line's upper edge: a start at 100 with height 20 covers
    // 80 to 100.
    const float ly1 = starts[i].y, ly0 = starts[i].y - l.height;
    if (!any) {
      x0 = lx0, x1 = lx1, y0 = ly0, y1 = ly1;
      any = true;
    }
    x0 = std::min(x0, lx0), x1 = std::max(x1, lx1), y0 = std::min(y0, ly0), y1 = std::max(y1, ly1);
  }
  ink = {x0, y0, x1 - x0, y1 - y0};
  return any;
}

// The active object that draws this text.
engine::GameObject* ObjectOf(engine::Engine& e, const UiDrawItem& item) {
  // A draw item carries its object's name, not a pointer, so name and text together find the
  // object. When two active objects share both, the first in the scene is taken.
  for (auto& go : e.activeScene().objects()) {
    if (go->name() != item.object || !go->activeInHierarchy() || go->destroyPending()) continue;
    if (auto* t = go->GetComponent<engine::Text>(); t && t->text == item.text) return go.get();
  }
  return nullptr;
}

}  // namespace

Readability CheckReadability(engine::Engine& e, float opaque) {
  Readability out;
  const std::vector<UiDrawItem> items = engine::ui::CollectUiDrawList(e);
  const Rect screen(0, 0, static_cast<float>(e.screenWidth()),
                    static_cast<float>(e.screenHeight()));
  for (size_t i = 0; i < items.size(); ++i) {
    const UiDrawItem& t = items[i];
    if (t.kind != UiDrawItem::Kind::Text || t.color.a < 0.05f) continue;
    Rect ink;
    if (!InkOf(t, ink)) continue;
    const std::string name = "\"" + t.object + "\"";
    Rect seen = t.clipped ? Intersect(ink, t.clip) : ink;
    if (seen.width <= 0 || seen.height <= 0) continue;  // scrolled out of view
    // Hidden under an opaque backdrop that covers all of it that is on the screen.
    const Rect onScreen = Intersect(seen, screen);
    // A text with nothing on the screen counts as hidden too, so the leaves-the-screen check
    // further down concerns texts that are partly visible.
    bool hidden = onScreen.width <= 0 || onScreen.height <= 0;
    std::string coveredBy;
    // Only items after the text can cover it, and the search ends at the first one that hides it.
    for (size_t j = i + 1; j < items.size() && !hidden; ++j) {
      const UiDrawItem& over = items[j];
      if (over.kind != UiDrawItem::Kind::Image || over.color.a < 0.05f) continue;
      const Rect area = over.clipped ? Intersect(over.rect, over.clip) : over.rect;
      // An image that merely overlaps is remembered, not reported at once, because a later one may
      // still hide the text. With `opaque` at 0.8, a 0.5 image followed by a full backdrop of 0.9
      // gives no problem at all.
      if (over.color.a >= opaque && Inside(onScreen, area))
        hidden = true;
      else if (coveredBy.empty() && Overlap(seen, area))
        coveredBy = over.object;
    }
    if (hidden) continue;
    // Takes the uncut glyph box, so a text too long for its rectangle is reported even where its
    // mask cuts off the excess.
    if (!Inside(ink, t.rect))
      out.problems.push_back(name + " runs out of its rectangle: glyphs " + Str(ink) + " in " +
                             Str(t.rect));
    if (!coveredBy.empty())
      out.problems.push_back(name + " is drawn over by \"" + coveredBy + "\"");
    if (!Inside(seen, screen)) out.problems.push_back(name + " leaves the screen: " + Str(seen));
    if (engine::GameObject* go = ObjectOf(e, t)) {
      // The walk starts at the parent, so an image on the text's own object is no frame. Ancestors
      // without an active, enabled image are passed over, and the walk goes on to the root.
      for (engine::Transform* p = go->transform()->parent(); p; p = p->parent()) {
        auto* img = p->gameObject()->GetComponent<engine::Image>();
        if (!img || !img->isActiveAndEnabled()) continue;
        const Rect frame = engine::ui::GeometryOf(p).rect;
        if (!Inside(seen, frame))
          out.problems.push_back(name + " sticks out of \"" + p->gameObject()->name() +
                                 "\": " + Str(seen) + " in " + Str(frame));
      }
    }
    out.shown.push_back({t.object, t.richText ? engine::ui::PlainText(t.text) : t.text, seen});
  }
  // Starting b after a compares each pair once and never a text with itself.
  for (size_t a = 0; a < out.shown.size(); ++a)
    for (size_t b = a + 1; b < out.shown.size(); ++b)
      if (Overlap(out.shown[a].ink, out.shown[b].ink))
        out.problems.push_back("\"" + out.shown[a].object + "\" " + Str(out.shown[a].ink) +
                               " and \"" + out.shown[b].object + "\" " + Str(out.shown[b].ink) +
                               " overlap");
  return out;
}

bool Shows(const Readability& r, const std::string& plainText) {
  for (const ShownText& s : r.shown)
    if (s.text == plainText) return true;
  return false;
}

}  // namespace testing_support

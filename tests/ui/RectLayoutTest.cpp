// Screen rectangles of UI elements: anchors, pivots, nesting, scale, rotation and
// canvas scaling, plus the Transform <-> anchored position link.
#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/UiLayout.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

using engine::Rect;
using engine::Vector2;
using testing_support::TestEngine;
using ui_test::RectSetup;

namespace {

// The table test builds a canvas, perhaps a parent, and one element from each row, runs the layout
// directly without a frame, and compares the resulting screen rectangle and hit tests with the
// row's expected pixels. Two further tests cover what the table leaves out: rotation, and the
// two-way link between a Transform's position and the anchored position. Sizes and offsets in a
// setup are in canvas units, which the canvas scale turns into screen pixels, so the two agree
// only at scale 1.
struct RectCase {
  // This becomes part of the test's name, so it must be unique in the table and hold nothing but
  // letters and digits.
  const char* name;
  Vector2 screen;
  // A zero reference leaves the canvas at scale 1.
  Vector2 reference;
  // 0 scales by the width ratio, 1 by the height ratio, and 0.5 by their geometric mean; a
  // negative value leaves the canvas in its default mode.
  float match;
  std::optional<RectSetup> parent;  // between the canvas and the element
  RectSetup element;
  Rect expected;  // screen pixels, bottom-left origin
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RectCase. Without it a failure would print the raw bytes of the row.
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

RectSetup Setup(Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 pos, Vector2 size,
                engine::Vector3 scale = {1, 1, 1}) {
  // The values are matched to RectSetup's fields by position, so a change in the order of those
  // fields must be repeated here. The final 0 is the rotation.
  return {aMin, aMax, pivot, pos, size, scale, 0};
}

// It must stay above kCases, whose initialisers read it: constants in one file that need run-time
// initialisation get it in order of definition.
const Vector2 kC{0.5f, 0.5f};

// Width is the anchor span times the parent's width plus the given size, and the pivot lands at
// its share of that span plus the offset. In StretchedWithInset the width is 1280 - 20 = 1260 and
// the pivot is at 640, so the left edge is 640 - 630 = 10. In NestedStretchInCentredParent the
// parent starts at x 440, so the element is 0.5 * 400 - 20 = 180 wide and starts at 440 + 10 =
// 450. In ParentScaleShrinksChild the halved parent ends at (690, 410), and the child, halved too,
// starts at (640, 360).
const RectCase kCases[] = {
    {"CentredPointAnchor",
     {1280, 720},
     {1280, 720},
     0.5f,
     {},
     Setup(kC, kC, kC, {0, 0}, {100, 50}),
     {590, 335, 100, 50}},
    {"TopRightCornerWithPivot",
     {1280, 720},
     {1280, 720},
     0.5f,
     {},
     Setup({1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}),
     {1070, 600, 200, 100}},
    {"BottomLeftOffset",
     {1280, 720},
     {1280, 720},
     0.5f,
     {},
     Setup({0, 0}, {0, 0}, {0, 0}, {30, 40}, {10, 10}),
     {30, 40, 10, 10}},
    {"StretchedWithInset",
     {1280, 720},
     {1280, 720},
     0.5f,
     {},
     Setup({0, 0}, {1, 1}, kC, {0, 0}, {-20, -40}),
     {10, 20, 1260, 680}},
    {"StretchedAlongBottom",
     {1280, 720},
     {1280, 720},
     0.5f,
     {},
     Setup({0, 0}, {1, 0}, {0.5f, 0}, {0, 15}, {-100, 60}),
     {50, 15, 1180, 60}},
    {"NestedInOffsetParent",
     {1280, 720},
     {1280, 720},
     0.5f,
     Setup({0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300}),
     Setup({1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}),
     {450, 450, 50, 50}},
    {"NestedStretchInCentredParent",
     {1280, 720},
     {1280, 720},
     0.5f,
     Setup(kC, kC, kC, {0, 0}, {400, 200}),
     Setup({0, 0}, {0.5f, 1}, {0, 0}, {10, 0}, {-20, 0}),
     {450, 260, 180, 200}},
    {"ScaleTurnsAboutPivot",
     {1280, 720},
     {1280, 720},
     0.5f,
     {},
     Setup(kC, kC, {0, 0}, {0, 0}, {100, 50}, {2, 2, 1}),
     {640, 360, 200, 100}},
    {"ParentScaleShrinksChild",
     {1280, 720},
     {1280, 720},
     0.5f,
     Setup(kC, kC, kC, {0, 0}, {200, 200}, {0.5f, 0.5f, 1}),
     Setup({1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}),
     {640, 360, 50, 50}},
    {"CanvasDoubledOnLargerScreen",
     {2560, 1440},
     {1280, 720},
     0.5f,
     {},
     Setup(kC, kC, kC, {10, 0}, {100, 50}),
     {1200, 670, 200, 100}},
    {"CanvasMatchesWidth",
     {1600, 900},
     {800, 600},
     0.0f,
     {},
     Setup({0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}),
     {200, 200, 200, 200}},
    {"CanvasMatchesHeight",
     {1600, 900},
     {800, 600},
     1.0f,
     {},
     Setup({0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}),
     {150, 150, 150, 150}},
    // The default: the whole reference rectangle fits, min(2, 1.5) and min(1, 2).
    {"CanvasExpandFitsAWideScreen",
     {1600, 900},
     {800, 600},
     -1.0f,
     {},
     Setup({0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}),
     {150, 150, 150, 150}},
    {"CanvasExpandFitsATallScreen",
     {800, 1200},
     {800, 600},
     -1.0f,
     {},
     Setup({0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}),
     {100, 100, 100, 100}},
    // sqrt(2 * 1.5): the geometric mean of the width and height ratios.
    {"CanvasGeometricMean",
     {1600, 900},
     {800, 600},
     0.5f,
     {},
     Setup({0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 100}),
     {173.20508f, 173.20508f, 173.20508f, 173.20508f}},
    {"StretchedOnScaledCanvasFillsScreen",
     {1600, 900},
     {800, 600},
     0.5f,
     {},
     Setup({0, 0}, {1, 1}, kC, {0, 0}, {0, 0}),
     {0, 0, 1600, 900}},
    {"ZeroReferenceKeepsPixels",
     {1600, 900},
     {0, 0},
     0.5f,
     {},
     Setup(kC, kC, kC, {0, 0}, {100, 100}),
     {750, 400, 100, 100}},
};

class RectLayout : public ::testing::TestWithParam<RectCase> {
 protected:
  // GoogleTest builds a new fixture for each row, so one row's screen size and objects don't reach
  // the next.
  TestEngine te;
};

TEST_P(RectLayout, ScreenRect) {
  const RectCase& c = GetParam();
  te->SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
  // A match of -1 keeps the canvas's default mode (Expand).
  engine::GameObject* canvas =
      ui_test::MakeCanvas("Canvas", 0, c.reference, c.match < 0 ? 0.5f : c.match);
  // Rows with a negative match skip this, and the -1 itself is not passed to the canvas.
  if (c.match >= 0)
    canvas->GetComponent<engine::Canvas>()->screenMatchMode =
        engine::ScreenMatchMode::MatchWidthOrHeight;
  engine::GameObject* holder =
      c.parent ? ui_test::MakeElement("Parent", canvas, *c.parent) : canvas;
  engine::GameObject* el = ui_test::MakeElement("Element", holder, c.element);
  engine::ui::LayoutAll(*te);
  const Rect r = engine::ui::GeometryOf(el->transform()).rect;
  // The tolerance of a thousandth of a pixel absorbs float rounding, as with the scale of sqrt(3)
  // in CanvasGeometricMean.
  EXPECT_NEAR(r.x, c.expected.x, 1e-3);
  EXPECT_NEAR(r.y, c.expected.y, 1e-3);
  EXPECT_NEAR(r.width, c.expected.width, 1e-3);
  EXPECT_NEAR(r.height, c.expected.height, 1e-3);
  // Hits agree with the rectangle: just inside the corners, and just outside.
  EXPECT_TRUE(engine::ui::ContainsScreenPoint(el->transform(), {r.x + 0.5f, r.y + 0.5f}));
  EXPECT_TRUE(engine::ui::ContainsScreenPoint(el->transform(), {r.xMax() - 0.5f, r.yMax() - 0.5f}));
  // The other coordinate stays inside the rectangle, so each probe misses by a single edge: the
  // left one here, the top one next.
  EXPECT_FALSE(engine::ui::ContainsScreenPoint(el->transform(), {r.x - 0.5f, r.y + 1}));
  EXPECT_FALSE(engine::ui::ContainsScreenPoint(el->transform(), {r.x + 1, r.yMax() + 0.5f}));
}

// The lambda names each test after its row, as in Table/RectLayout.ScreenRect/BottomLeftOffset, so
// one row can be run by filter.
INSTANTIATE_TEST_SUITE_P(Table, RectLayout, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectLayoutRotation, TurnsCornersAndHitsAboutThePivot) {
  TestEngine te;
  engine::GameObject* canvas = ui_test::MakeCanvas("Canvas");
  RectSetup s;
  s.size = {100, 50};
  s.rotationZ = 90;
  engine::GameObject* el = ui_test::MakeElement("Turned", canvas, s);
  engine::ui::LayoutAll(*te);
  engine::ui::ScreenGeometry g = engine::ui::GeometryOf(el->transform());
  EXPECT_NEAR(g.rotation, 90, 1e-3);
  // Bottom-left (-50, -25) from the pivot turns a quarter counter-clockwise to (25, -50).
  EXPECT_NEAR(g.corners[0].x, 665, 1e-3);
  // The pivot is at the screen centre (640, 360), so the corner is at 640 + 25 = 665 and 360 - 50
  // = 310.
  EXPECT_NEAR(g.corners[0].y, 310, 1e-3);
  // Now 50 wide and 100 tall around the centre.
  EXPECT_TRUE(engine::ui::ContainsScreenPoint(el->transform(), {640, 400}));
  // Both points lie 40 from the centre and tell the turned box from the unturned one. Unturned, it
  // reaches 50 sideways and 25 up, so both answers would be reversed.
  EXPECT_FALSE(engine::ui::ContainsScreenPoint(el->transform(), {680, 360}));
}

TEST(RectLayoutPosition, TransformAndAnchoredPositionStayTogether) {
  TestEngine te;
  engine::GameObject* canvas = ui_test::MakeCanvas("Canvas");
  RectSetup s;
  s.anchorMin = s.anchorMax = {1, 0};  // bottom-right corner
  s.pivot = {1, 0};
  s.pos = {-20, 30};
  s.size = {100, 40};
  engine::GameObject* el = ui_test::MakeElement("Stick", canvas, s);
  auto* rt = el->GetComponent<engine::RectTransform>();

  // Under a canvas, world positions are screen pixels.
  engine::Vector3 p = el->transform()->position();
  // The anchor is the corner (1280, 0), so the pivot is at 1280 - 20 = 1260 and 0 + 30 = 30. The
  // position is already right before any layout call.
  EXPECT_NEAR(p.x, 1260, 1e-3);
  EXPECT_NEAR(p.y, 30, 1e-3);

  // Code moving the Transform moves the element; the anchored position follows.
  el->transform()->SetPosition({1000, 100, 0});
  // 1000 - 1280 = -280, read back without a layout in between.
  EXPECT_NEAR(rt->anchoredPosition().x, -280, 1e-3);
  EXPECT_NEAR(rt->anchoredPosition().y, 100, 1e-3);
  engine::ui::LayoutAll(*te);
  // The pivot is on the right edge, so the left edge is 1000 - 100 = 900.
  EXPECT_NEAR(engine::ui::GeometryOf(el->transform()).rect.x, 900, 1e-3);

  // A new screen size keeps the element at its anchored place from the corner.
  te->SetScreenSize(1920, 1080);  // canvas scale 1.5
  engine::ui::LayoutAll(*te);
  // Anchored positions are in canvas units and keep their value over the resize, while the pixel
  // position becomes 1920 - 420 = 1500 across and 100 * 1.5 = 150 up.
  EXPECT_NEAR(rt->anchoredPosition().x, -280, 1e-3);
  EXPECT_NEAR(el->transform()->position().x, 1920 - 280 * 1.5f, 1e-2);
  EXPECT_NEAR(el->transform()->position().y, 150, 1e-2);

  // The local position is relative to the parent's pivot (the canvas centre).
  rt->SetAnchoredPosition({0, 0});
  // Local positions are in canvas units too: the corner is half of 1280 by 720 from the centre,
  // not half of the 1920 by 1080 screen. Setting the anchored position updates them without a
  // layout call.
  EXPECT_NEAR(el->transform()->localPosition().x, 640, 1e-3);
  EXPECT_NEAR(el->transform()->localPosition().y, -360, 1e-3);
}

}  // namespace

// Scroll views: normalized positions, dragging under each movement type, inertia,
// the elastic spring back, the mouse wheel, and scrollbars kept in step.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

using engine::GameObject;
using engine::MovementType;
using engine::RectTransform;
using engine::Scrollbar;
using engine::ScrollView;
using engine::TouchPhase;
using engine::Vector2;
using testing_support::TestEngine;

namespace {

// One frame at 60 a second. The inertia test computes its expected motion with the same step, so
// frames and arithmetic must share this constant.
constexpr double kDt = 1.0 / 60.0;

// A 400 x 300 list at (100, 100)-(500, 400) on a 1:1 canvas, showing the top-left
// corner of a 1000 x 900 content: 600 hidden on each axis.
class ScrollViews : public ::testing::Test {
 protected:
  // The content is anchored and pivoted at its top-left corner, so its anchored position is (0, 0)
  // when the list shows that corner. Scrolling right makes x negative, down to -600, and scrolling
  // down makes y positive, up to 600. The recorded changes are cleared after the first frame so
  // that tests count only what they cause themselves.
  void SetUp() override {
    canvas = ui_test::MakeCanvas("Canvas");
    GameObject* list = ui_test::MakeBox("List", canvas, {100, 100, 400, 300});
    list->AddComponent<engine::Image>();
    ui_test::RectSetup c;
    c.anchorMin = c.anchorMax = c.pivot = {0, 1};
    c.size = {1000, 900};
    content = ui_test::MakeElement("Content", list, c)->GetComponent<RectTransform>();
    view = list->AddComponent<ScrollView>();
    view->content = engine::Ref<RectTransform>(content);
    view->AddListener([this](Vector2 p) { changes.push_back(p); });
    te.Frames(1);
    changes.clear();
  }
  Vector2 Pos() { return content->anchoredPosition(); }
  // Sends one event for finger 0 and runs one frame to process it. Successive calls are therefore
  // 1/60 s apart, which sets the speed of a fling.
  void Touch(TouchPhase phase, Vector2 p) {
    te->inputFeed().SetTouch(0, phase, p);
    te.Frames(1, kDt);
  }
  // Press, pass the drag threshold, then move by `by` in `steps` frames.
  void Drag(Vector2 from, Vector2 by, int steps, bool release = true) {
    Touch(TouchPhase::Began, from);
    // Steps 10 units along each axis that will move, in the direction of the drag. The content's
    // travel is measured from this point, not from the press, so `by` is the full distance
    // dragged. For (-250, 100) from (300, 250) the start is (290, 260).
    const Vector2 start = from + Vector2(by.x > 0   ? 10.0f
                                         : by.x < 0 ? -10.0f
                                                    : 0.0f,
                                         by.y > 0   ? 10.0f
                                         : by.y < 0 ? -10.0f
                                                    : 0.0f);
    Touch(TouchPhase::Moved, start);  // the drag begins here
    // Each position is computed from the start rather than added to the last one, so the final
    // step lands on start + by.
    for (int i = 1; i <= steps; ++i) Touch(TouchPhase::Moved, start + by * (float(i) / steps));
    // The finger lifts where it last was, so the release adds no movement of its own.
    if (release) Touch(TouchPhase::Ended, start + by);
  }
  TestEngine te;
  GameObject* canvas = nullptr;
  RectTransform* content = nullptr;
  ScrollView* view = nullptr;
  std::vector<Vector2> changes;
};

TEST_F(ScrollViews, NormalizedPositionsSpanTheHiddenPartOfTheContent) {
  EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0.0f);  // left edge shown
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);    // top edge shown
  struct Case {
    float h, v;
    Vector2 anchored;
  } cases[] = {{0.5f, 1, {-300, 0}},
               {1, 0, {-600, 600}},
               {0.25f, 0.75f, {-150, 150}},
               {1.5f, -0.5f, {-900, 900}}};  // out of range goes past the edges
  for (const Case& c : cases) {
    view->SetNormalizedPosition({c.h, c.v});
    EXPECT_NEAR(Pos().x, c.anchored.x, 1e-3);
    EXPECT_NEAR(Pos().y, c.anchored.y, 1e-3);
    EXPECT_NEAR(view->horizontalNormalizedPosition(), c.h, 1e-5);
    EXPECT_NEAR(view->verticalNormalizedPosition(), c.v, 1e-5);
  }
}

// With nothing hidden there is no range to divide by, so the position can only be 0 or 1,
// depending on whether the content's left edge lies left of the view's.
TEST_F(ScrollViews, ContentSmallerThanTheViewCountsAsFullAndSitsAtItsEdge) {
  content->sizeDelta = {300, 900};  // narrower than the 400 view
  EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0.0f);
  content->SetAnchoredPosition({-20, 0});  // its left edge left of the view's
  EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 1.0f);
  view->movementType = MovementType::Clamped;
  te.Frames(1, kDt);
  EXPECT_NEAR(Pos().x, 0.0f, 1e-3);  // clamped back: nothing to scroll to
}

struct DragCase {
  const char* name;
  MovementType type;
  Vector2 by;
  Vector2 whileHeld;  // content position at the end of the drag, before release
};

// The Clamped rows stop at 0 and at -600 or 600 however far the finger goes, and Unrestricted
// follows it exactly.
TEST_F(ScrollViews, DraggingMovesTheContentWithinTheMovementRules) {
  // Pulling 200 past the left edge of a 400-wide view shows 86.27 of it when elastic:
  // (1 - 1 / (200 * 0.55 / 400 + 1)) * 400.
  const DragCase cases[] = {
      {"inside", MovementType::Clamped, {-250, 100}, {-250, 100}},
      {"clamped at the far edges", MovementType::Clamped, {-900, 800}, {-600, 600}},
      {"clamped at the near edge", MovementType::Clamped, {200, 0}, {0, 0}},
      {"elastic pull past the edge", MovementType::Elastic, {200, 0}, {86.27451f, 0}},
      {"unrestricted", MovementType::Unrestricted, {200, -50}, {200, -50}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    view->movementType = c.type;
    // Inertia is off and the position is reset so that no case inherits speed or offset from the
    // one before.
    view->inertia = false;
    view->SetNormalizedPosition({0, 1});
    te.Frames(1, kDt);
    Drag({300, 250}, c.by, 4, false);
    EXPECT_TRUE(view->dragging());
    EXPECT_NEAR(Pos().x, c.whileHeld.x, 1e-2);
    EXPECT_NEAR(Pos().y, c.whileHeld.y, 1e-2);
    // The release point is far from the drag, which does not matter: the position was checked
    // while held, and the next case resets it.
    Touch(TouchPhase::Ended, {0, 0});
    EXPECT_FALSE(view->dragging());
  }
}

// The list is let go about 86 units past its left edge. Each frame must bring it closer or leave
// it in place, and must not carry it below 0.
TEST_F(ScrollViews, ElasticContentSpringsBackSmoothlyWithoutOvershoot) {
  view->inertia = false;
  Drag({300, 250}, {200, 0}, 4);
  float last = Pos().x;
  // The release takes a frame of its own, so the check asks only for more than 80 of the 86.27.
  ASSERT_GT(last, 80.0f);
  int frames = 0, withinOne = -1;
  // Home within a thousandth of a unit: closer than that counts as there.
  while (Pos().x > 0.001f && frames < 300) {
    te.Frames(1, kDt);
    ++frames;
    EXPECT_LE(Pos().x, last);
    EXPECT_GE(Pos().x, 0.0f);
    if (withinOne < 0 && Pos().x < 1.0f) withinOne = frames;
    last = Pos().x;
  }
  EXPECT_LT(withinOne, 30);  // elasticity 0.1 s: all but the last unit in half a second
  // The loop gives up after 300 frames, five seconds, so a spring that never settles fails here
  // instead of hanging the test.
  EXPECT_LT(frames, 300);
  EXPECT_EQ(view->velocity(), Vector2(0, 0));
}

// Placing the content 100 units out is enough to start the spring; no drag is needed. The movement
// type is left at its default, and only the order of the three times is compared, not their
// lengths.
TEST_F(ScrollViews, ElasticityIsTheSpringsTime) {
  std::vector<int> framesHome;
  for (float elasticity : {0.05f, 0.1f, 0.4f}) {
    view->elasticity = elasticity;
    view->inertia = false;
    content->SetAnchoredPosition({100, 0});
    int frames = 0;
    while (Pos().x > 0.5f && frames < 600) {
      te.Frames(1, kDt);
      ++frames;
    }
    framesHome.push_back(frames);
  }
  EXPECT_LT(framesHome[0], framesHome[1]);
  EXPECT_LT(framesHome[1], framesHome[2]);
}

struct InertiaCase {
  float rate;
  float speed;
};

// The expected motion is worked out frame by frame: slow the speed by rate to the power dt, cut
// anything under 1 to zero, then move by the new speed. At 0.135 a speed of -1000 becomes about
// -967 in the first frame and moves the content about 16.1 units. A rate of 0 stops it in that
// frame.
TEST_F(ScrollViews, ReleasedContentKeepsMovingSlowedByTheDecelerationRatePerSecond) {
  view->movementType = MovementType::Unrestricted;
  const InertiaCase cases[] = {{0.135f, -1000}, {0.5f, -1000}, {0.9f, 300}, {0.0f, -1000}};
  for (const InertiaCase& c : cases) {
    SCOPED_TRACE(c.rate);
    view->decelerationRate = c.rate;
    view->SetVelocity({c.speed, 0});
    float expectedV = c.speed;
    // The cases run on from where the last one stopped, so the start is read rather than taken as
    // 0. Unrestricted movement keeps the edges from interfering.
    float expectedX = Pos().x;
    for (int i = 0; i < 30; ++i) {
      te.Frames(1, kDt);
      expectedV *= std::pow(c.rate, float(kDt));
      if (std::fabs(expectedV) < 1) expectedV = 0;
      expectedX += expectedV * float(kDt);
      // The tolerance grows with the starting speed: 0.1 for 1000 and 0.03 for 300.
      ASSERT_NEAR(view->velocity().x, expectedV, std::fabs(c.speed) * 1e-4f);
      ASSERT_NEAR(Pos().x, expectedX, 0.05f);
    }
    // After half a second the slower-braking cases are still moving, so the leftover speed is
    // cleared before the next one.
    view->StopMovement();
  }
}

// The same drag is made with inertia on and off. With it on, five frames must carry the content
// more than 50 units further; with it off, it must stay exactly where it was released.
TEST_F(ScrollViews, AFlingCarriesOnAfterReleaseUnlessInertiaIsOff) {
  for (bool inertia : {true, false}) {
    SCOPED_TRACE(inertia);
    view->inertia = inertia;
    view->movementType = MovementType::Clamped;
    view->SetNormalizedPosition({0, 1});
    te.Frames(1, kDt);
    Drag({450, 250}, {-150, 0}, 3);  // 50 a frame: 3000 units a second
    const float released = Pos().x;
    te.Frames(5, kDt);
    if (inertia) {
      EXPECT_LT(view->velocity().x, -100.0f);
      EXPECT_LT(Pos().x, released - 50.0f);
    } else {
      EXPECT_EQ(view->velocity(), Vector2(0, 0));
      EXPECT_EQ(Pos().x, released);
    }
    // Five more seconds are enough for the fling to run down or reach the far edge.
    te.Frames(300, kDt);
    EXPECT_EQ(view->velocity(), Vector2(0, 0));
    EXPECT_GE(Pos().x, -600.0f);  // clamped: stops at the far edge at most
  }
}

// With the time scale at 0, motion driven by game time would not move at all. Ten frames at 600
// units a second would cover 100 without slowing, so -50 leaves room for deceleration.
TEST_F(ScrollViews, MotionRunsOnTheRealClock) {
  view->movementType = MovementType::Unrestricted;
  engine::Time::SetTimeScale(0);
  view->SetVelocity({-600, 0});
  te.Frames(10, kDt);
  EXPECT_LT(Pos().x, -50.0f);
}

// The move is the wheel turn times the sensitivity, with the sign turned for the vertical wheel:
// -3 at 30 gives 90. A list that scrolls along one axis also takes the other wheel axis, so a
// sideways -2 at 10 moves a vertical list by -20, and a vertical -2 moves a horizontal one by 20.
TEST_F(ScrollViews, TheWheelScrollsBySensitivityAlongTheListsAxis) {
  struct Case {
    const char* name;
    bool horizontal, vertical;
    Vector2 wheel;
    float sensitivity;
    Vector2 moved;
  } cases[] = {
      {"down, default", true, true, {0, -1}, 1, {0, 1}},
      {"down, strong", true, true, {0, -3}, 30, {0, 90}},
      {"down, mobile", true, true, {0, -1}, 0.5f, {0, 0.5f}},
      {"sideways wheel on a vertical list", false, true, {-2, 0}, 10, {0, -20}},
      {"wheel on a horizontal list", true, false, {0, -2}, 10, {20, 0}},
  };
  view->movementType = MovementType::Unrestricted;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->horizontal = c.horizontal;
    view->vertical = c.vertical;
    view->scrollSensitivity = c.sensitivity;
    content->SetAnchoredPosition({0, 0});
    // The wheel acts on what lies under the mouse, and this point is inside the list.
    te->inputFeed().SetMousePosition({300, 250});
    te->inputFeed().AddScroll(c.wheel);
    te.Frames(1, kDt);
    EXPECT_NEAR(Pos().x, c.moved.x, 1e-4);
    EXPECT_NEAR(Pos().y, c.moved.y, 1e-4);
  }
  // Not over the list: nothing.
  content->SetAnchoredPosition({0, 0});
  te->inputFeed().SetMousePosition({700, 250});
  te->inputFeed().AddScroll({0, -5});
  te.Frames(1, kDt);
  EXPECT_EQ(Pos(), Vector2(0, 0));
}

// Unclamped, this turn would move the content 50 units down from the top, to y = -50.
TEST_F(ScrollViews, ClampedListsIgnoreWheelTurnsPastTheEdge) {
  view->movementType = MovementType::Clamped;
  view->scrollSensitivity = 50;
  te->inputFeed().SetMousePosition({300, 250});
  te->inputFeed().AddScroll({0, 1});  // up, at the top already
  te.Frames(1, kDt);
  EXPECT_EQ(Pos(), Vector2(0, 0));
}

// A horizontal scrollbar under the list: track 400 wide at (100, 60).
struct BarRig {
  // The handle has no size beyond its anchors, so its width is purely the share of the track that
  // they span.
  explicit BarRig(GameObject* canvas) {
    GameObject* track = ui_test::MakeBox("HBar", canvas, {100, 60, 400, 20});
    track->AddComponent<engine::Image>();
    ui_test::RectSetup h;
    h.anchorMin = {0, 0};
    h.anchorMax = {0, 1};
    h.size = {0, 0};
    auto* handle = ui_test::MakeElement("HHandle", track, h)->GetComponent<RectTransform>();
    handle->gameObject()->AddComponent<engine::Image>();
    bar = track->AddComponent<Scrollbar>();
    bar->handleRect = engine::Ref<RectTransform>(handle);
  }
  Scrollbar* bar;
};

TEST_F(ScrollViews, ScrollbarsFollowTheContentAndMoveIt) {
  BarRig h(canvas);
  view->horizontalScrollbar = engine::Ref<Scrollbar>(h.bar);
  view->movementType = MovementType::Elastic;
  view->inertia = false;
  te.Frames(1, kDt);
  EXPECT_FLOAT_EQ(h.bar->size(), 0.4f);  // 400 of 1000 shown
  EXPECT_FLOAT_EQ(h.bar->value(), 0.0f);

  view->SetHorizontalNormalizedPosition(0.5f);
  te.Frames(1, kDt);
  EXPECT_FLOAT_EQ(h.bar->value(), 0.5f);

  // No frame runs between setting the value and the check: the list must follow at once.
  h.bar->SetValue(1.0f);  // the bar drives the list
  EXPECT_NEAR(Pos().x, -600.0f, 1e-3);

  // Pulled past the far edge: the bar's handle shrinks by the overshoot and the
  // content is not snapped back by the bar's own update.
  Drag({300, 250}, {-200, 0}, 4, false);
  // The pull of 200 is softened to about 86.27, so the content stands near -686.27. The bar's size
  // is then (400 - 86.27) / 1000, about 0.314, while its value stays at 1.
  const float pulled = Pos().x;
  EXPECT_LT(pulled, -680.0f);
  EXPECT_FLOAT_EQ(h.bar->value(), 1.0f);
  EXPECT_NEAR(h.bar->size(), (400.0f - (-600.0f - pulled)) / 1000.0f, 1e-4);
  Touch(TouchPhase::Ended, {0, 0});
  te.Frames(120, kDt);
  EXPECT_NEAR(Pos().x, -600.0f, 1e-3);
  EXPECT_FLOAT_EQ(h.bar->size(), 0.4f);
}

TEST_F(ScrollViews, AReplacedOrRemovedScrollbarNoLongerMovesTheList) {
  BarRig a(canvas);
  view->horizontalScrollbar = engine::Ref<Scrollbar>(a.bar);
  te.Frames(1, kDt);
  view->horizontalScrollbar.reset();
  // The list gets a frame to notice that its bar is gone before the bar is moved.
  te.Frames(1, kDt);
  a.bar->SetValue(1.0f);
  EXPECT_EQ(Pos().x, 0.0f);
  // From here on `view` points at a destroyed component, so the test touches only the bar.
  engine::DestroyImmediate(view);
  a.bar->SetValue(0.5f);  // no listener left behind on a destroyed list
  EXPECT_EQ(a.bar->onValueChanged.listenerCount(), 0u);
}

// Three frames follow a single move, yet just one event may arrive.
TEST_F(ScrollViews, ValueChangedRunsOnlyInFramesTheContentMoved) {
  te.Frames(5, kDt);
  EXPECT_TRUE(changes.empty());
  view->SetNormalizedPosition({0.5f, 0.5f});
  te.Frames(3, kDt);
  // Stops the test if the list is empty, as changes[0] is read next.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NEAR(changes[0].x, 0.5f, 1e-5);
  EXPECT_NEAR(changes[0].y, 0.5f, 1e-5);
}

}  // namespace

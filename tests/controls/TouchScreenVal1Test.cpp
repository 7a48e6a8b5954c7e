// The touch zone: anchoring on the screen, the inclusive hit test, the phase rules
// of the press and release buttons, the joystick and drag pad with and without the
// smoothed reference point, and the knob drawn in the GUI pass.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "controls/TouchScreenVal1.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/gui/GuiModule.h"
#include "tests/support/TestEngine.h"

namespace engine {
// Readable failure messages (internal linkage: other tests may print these too).
[[maybe_unused]] static void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
[[maybe_unused]] static void PrintTo(const Vector2& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace engine

using engine::Rect;
using engine::TouchPhase;
using engine::Vector2;
using ironvale::TouchPosition;
using ironvale::TouchScreenVal1;
using testing_support::TestEngine;

namespace {

engine::EngineConfig Screen(int w, int h) {
  engine::EngineConfig c;
  c.screenWidth = w;
  c.screenHeight = h;
  return c;
}

// Draws its zone in every GUI pass.
class ZoneHost : public engine::Component {
 public:
  TouchScreenVal1 zone;
  void OnGUI() override { zone.Draw(); }
};

class TouchZoneTest : public ::testing::Test {
 protected:
  TouchZoneTest() : te(Screen(1280, 720)) {}
  // Feeds the touches (screen pixels, bottom-left origin) and takes the frame's snapshot.
  struct T {
    int id;
    TouchPhase phase;
    Vector2 pos;
  };
  void Feed(std::vector<T> touches) {
    for (const T& t : touches) te->inputFeed().SetTouch(t.id, t.phase, t.pos);
    te.Frames(1);
  }
  void Feed(TouchPhase phase, Vector2 pos) { Feed({{0, phase, pos}}); }
  // GUI point of a zone-relative spot, as a screen touch position.
  static Vector2 AtGui(float gx, float gy) { return {gx, 720 - gy}; }

  TestEngine te;
  // A 200 x 100 zone at GUI (100, 100)-(300, 200).
  TouchScreenVal1 zone{Rect(100, 100, 200, 100), TouchPosition::TopLeft};
};

struct AnchorCase {
  TouchPosition position;
  Rect area;
  int screenW, screenH;
  Rect expected;
};

class TouchZoneAnchorTest : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(TouchZoneAnchorTest, PlacesTheZoneFromItsAnchor) {
  const AnchorCase& c = GetParam();
  TestEngine te(Screen(c.screenW, c.screenH));
  TouchScreenVal1 zone(c.area, c.position);
  EXPECT_EQ(zone.AreaTouch, c.expected);
  EXPECT_EQ(zone.GetButtonPositionInitial(),
            Vector2(c.expected.x + c.area.width * 0.5f, c.expected.y + c.area.height * 0.5f));
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, TouchZoneAnchorTest,
    ::testing::Values(
        AnchorCase{TouchPosition::Bottom, {0, 0, 200, 100}, 1280, 720, {540, 620, 200, 100}},
        AnchorCase{TouchPosition::Top, {10, 20, 200, 100}, 1280, 720, {550, 20, 200, 100}},
        AnchorCase{TouchPosition::Middle, {10, 20, 200, 100}, 1280, 720, {550, 330, 200, 100}},
        AnchorCase{TouchPosition::TopLeft, {10, 20, 200, 100}, 1280, 720, {10, 20, 200, 100}},
        AnchorCase{TouchPosition::TopRight, {-10, 20, 200, 100}, 1280, 720, {1070, 20, 200, 100}},
        AnchorCase{TouchPosition::MiddleLeft, {10, 20, 200, 100}, 1280, 720, {10, 330, 200, 100}},
        AnchorCase{
            TouchPosition::MiddleRight, {-10, 20, 200, 100}, 1280, 720, {1070, 330, 200, 100}},
        AnchorCase{TouchPosition::BottomLeft, {10, -20, 200, 100}, 1280, 720, {10, 600, 200, 100}},
        AnchorCase{
            TouchPosition::BottomRight, {-10, -20, 200, 100}, 1280, 720, {1070, 600, 200, 100}},
        // Odd sizes: the halves are truncated (1281 / 2 = 640, 721 / 2 = 360).
        AnchorCase{TouchPosition::Bottom, {0, 0, 200, 100}, 1281, 721, {540, 621, 200, 100}},
        AnchorCase{
            TouchPosition::Middle, {0, 0, 201, 101}, 1281, 721, {539.5f, 309.5f, 201, 101}}));

TEST_F(TouchZoneTest, BottomZoneOnA1280By720ScreenRestsItsKnobAtTheCentre) {
  TouchScreenVal1 bottom(Rect(0, 0, 200, 100), TouchPosition::Bottom);
  EXPECT_EQ(bottom.GetButtonPositionInitial(), Vector2(640, 670));
  EXPECT_FALSE(bottom.OnTouchPress());
  EXPECT_EQ(bottom.GetButtonPosition(), Vector2(640, 670));
}

TEST_F(TouchZoneTest, UnknownAnchorKeepsTheZoneButRecentresTheKnob) {
  zone.Position = static_cast<TouchPosition>(42);
  zone.ButtonArea = Rect(0, 0, 50, 20);
  zone.Initial();
  EXPECT_EQ(zone.AreaTouch, Rect(100, 100, 200, 100));
  EXPECT_EQ(zone.GetButtonPositionInitial(), Vector2(125, 110));
}

TEST_F(TouchZoneTest, ParameterlessZoneIsAPointAtTheScreenCentre) {
  TouchScreenVal1 z;
  EXPECT_EQ(z.Position, TouchPosition::Middle);
  EXPECT_EQ(z.AreaTouch, Rect(640, 360, 0, 0));
  // A zone of no size still holds the points on its edge.
  Feed(TouchPhase::Began, {640, 360});
  EXPECT_TRUE(z.OnTouchPress());
}

TEST_F(TouchZoneTest, BordersAreInsideAndOnePixelBeyondIsNot) {
  struct Case {
    Vector2 gui;
    bool inside;
  };
  const Case cases[] = {
      {{100, 100}, true},  {{300, 200}, true}, {{100, 200}, true},
      {{300, 100}, true},  {{200, 150}, true}, {{99, 150}, false},
      {{301, 150}, false}, {{200, 99}, false}, {{200, 201}, false},
  };
  for (const Case& c : cases) {
    Feed(TouchPhase::Began, AtGui(c.gui.x, c.gui.y));
    EXPECT_EQ(zone.OnTouchPress(), c.inside) << c.gui.x << "," << c.gui.y;
    Feed(TouchPhase::Ended, AtGui(c.gui.x, c.gui.y));
    te.Frames(1);
  }
}

TEST_F(TouchZoneTest, NoTouchesAnswerNothingAndKeepThePressedLook) {
  zone.IsPressed = true;
  EXPECT_FALSE(zone.OnTouchPress());
  EXPECT_FALSE(zone.OnTouchRelease());
  EXPECT_TRUE(zone.IsPressed);
  EXPECT_EQ(zone.OnTouchDirection(false), Vector2());
  EXPECT_EQ(zone.OnDragDirection(true), Vector2());
}

struct PhaseCase {
  TouchPhase phase;
  bool inside;
  bool press, pressLook;      // OnTouchPress result and IsPressed after it (starting false)
  bool release, releaseLook;  // OnTouchRelease result and IsPressed after it (starting true)
};

class TouchZonePhaseTest : public TouchZoneTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(TouchZonePhaseTest, PressAndReleaseFollowThePhaseRules) {
  const PhaseCase& c = GetParam();
  Feed(c.phase, c.inside ? AtGui(150, 150) : AtGui(600, 600));
  zone.IsPressed = false;
  EXPECT_EQ(zone.OnTouchPress(), c.press);
  EXPECT_EQ(zone.IsPressed, c.pressLook);
  zone.IsPressed = true;
  EXPECT_EQ(zone.OnTouchRelease(), c.release);
  EXPECT_EQ(zone.IsPressed, c.releaseLook);
  EXPECT_EQ(zone.GetButtonPosition(), zone.GetButtonPositionInitial());
}

INSTANTIATE_TEST_SUITE_P(
    Phases, TouchZonePhaseTest,
    ::testing::Values(
        // Pressing reports a finger down or resting inside; moving clears the look anywhere.
        PhaseCase{TouchPhase::Began, true, true, true, false, false},
        PhaseCase{TouchPhase::Stationary, true, true, true, false, false},
        PhaseCase{TouchPhase::Moved, true, false, false, false, false},
        PhaseCase{TouchPhase::Ended, true, false, false, true, true},
        PhaseCase{TouchPhase::Canceled, true, false, false, true, true},
        // Outside: the phase that would count changes nothing, the others clear the look.
        PhaseCase{TouchPhase::Began, false, false, false, false, false},
        PhaseCase{TouchPhase::Moved, false, false, false, false, false},
        PhaseCase{TouchPhase::Ended, false, false, false, false, true}));

TEST_F(TouchZoneTest, ALaterTouchClearsThePressedLookButNotTheResult) {
  Feed({{0, TouchPhase::Began, AtGui(150, 150)}, {1, TouchPhase::Moved, AtGui(900, 100)}});
  EXPECT_TRUE(zone.OnTouchPress());
  EXPECT_FALSE(zone.IsPressed);
}

TEST_F(TouchZoneTest, JoystickPointsFromTheTouchDownPointWithoutSmoothing) {
  Feed(TouchPhase::Began, AtGui(150, 150));
  EXPECT_EQ(zone.OnTouchDirection(false), Vector2());
  Feed(TouchPhase::Stationary, AtGui(150, 150));
  EXPECT_EQ(zone.OnTouchDirection(false), Vector2());
  for (int frame = 0; frame < 3; ++frame) {
    Feed(TouchPhase::Stationary, AtGui(250, 150));  // held 100 px to the right
    EXPECT_EQ(zone.OnTouchDirection(false), Vector2(1, 0));
  }
  Feed(TouchPhase::Moved, AtGui(150, 100));  // 50 px up the screen from the touch-down point
  EXPECT_EQ(zone.OnTouchDirection(false), Vector2(0, 1));
  EXPECT_EQ(zone.GetButtonPosition(), Vector2(150, 100));
  EXPECT_TRUE(zone.IsPressed);
}

TEST_F(TouchZoneTest, SmoothedJoystickReturnsToZeroWhenTheFingerRests) {
  Feed(TouchPhase::Began, AtGui(150, 150));
  zone.OnTouchDirection(true);
  Feed(TouchPhase::Moved, AtGui(200, 150));
  EXPECT_EQ(zone.OnTouchDirection(true), Vector2(1, 0));
  // The reference point halves its distance each frame; it gets close but the
  // direction stays a unit vector while any distance is left...
  Feed(TouchPhase::Stationary, AtGui(200, 150));
  EXPECT_EQ(zone.OnTouchDirection(true), Vector2(1, 0));
  EXPECT_EQ(zone.GetControllerPositionTemp(), Vector2(187.5f, 150));
  // ...and is zero once the reference point has caught up with the finger.
  for (int frame = 0; frame < 40; ++frame) {
    Feed(TouchPhase::Stationary, AtGui(200, 150));
    zone.OnTouchDirection(true);
  }
  EXPECT_EQ(zone.OnTouchDirection(true), Vector2());
}

TEST_F(TouchZoneTest, DeltasOfSeveralTouchesInsideAreSummedBeforeNormalising) {
  Feed({{0, TouchPhase::Began, AtGui(150, 150)}, {1, TouchPhase::Began, AtGui(250, 150)}});
  zone.OnTouchDirection(false);  // the second touch's point is the reference
  // Both are measured against that one reference: 40 px right, and 40 px up.
  Feed({{0, TouchPhase::Moved, AtGui(290, 150)}, {1, TouchPhase::Moved, AtGui(250, 110)}});
  const Vector2 d = zone.OnTouchDirection(false);
  EXPECT_NEAR(d.x, 0.70710678f, 1e-6f);
  EXPECT_NEAR(d.y, 0.70710678f, 1e-6f);
}

TEST_F(TouchZoneTest, ATouchEndingInsideStillCountsInItsLastFrame) {
  Feed(TouchPhase::Began, AtGui(150, 150));
  zone.OnDragDirection(false);
  Feed(TouchPhase::Ended, AtGui(180, 170));
  EXPECT_EQ(zone.OnDragDirection(false), Vector2(30, 20));
  te.Frames(1);  // the touch is gone
  EXPECT_EQ(zone.OnDragDirection(false), Vector2());
  EXPECT_EQ(zone.GetButtonPosition(), zone.GetButtonPositionInitial());
}

TEST_F(TouchZoneTest, DragPadWithoutSmoothingMeasuresFromTheTouchDownPoint) {
  Feed(TouchPhase::Began, AtGui(150, 150));
  EXPECT_EQ(zone.OnDragDirection(false), Vector2());
  Feed(TouchPhase::Moved, AtGui(160, 140));
  EXPECT_EQ(zone.OnDragDirection(false), Vector2(10, -10));
  Feed(TouchPhase::Moved, AtGui(170, 130));
  EXPECT_EQ(zone.OnDragDirection(false), Vector2(20, -20));
}

TEST_F(TouchZoneTest, SmoothedDragSettlesAtTwiceTheStepAndHalvesAtRest) {
  float x = 110;
  Feed(TouchPhase::Began, AtGui(x, 150));
  zone.OnDragDirection(true);
  Vector2 d;
  for (int frame = 0; frame < 30; ++frame) {
    x += 4;  // 4 px to the right each frame
    Feed(TouchPhase::Moved, AtGui(x, 150));
    d = zone.OnDragDirection(true);
  }
  EXPECT_NEAR(d.x, 8.0f, 1e-3f);
  EXPECT_FLOAT_EQ(d.y, 0);
  float previous = d.x;
  for (int frame = 0; frame < 3; ++frame) {
    Feed(TouchPhase::Stationary, AtGui(x, 150));
    d = zone.OnDragDirection(true);
    EXPECT_NEAR(d.x, previous / 2, 1e-3f);
    previous = d.x;
  }
}

TEST_F(TouchZoneTest, DragPadTakesTheLastMovingTouchInside) {
  Feed({{0, TouchPhase::Began, AtGui(120, 120)}, {1, TouchPhase::Began, AtGui(200, 150)}});
  zone.OnDragDirection(false);
  // Both moved inside: touch 1's delta overwrites touch 0's.
  Feed({{0, TouchPhase::Moved, AtGui(130, 120)}, {1, TouchPhase::Moved, AtGui(210, 160)}});
  EXPECT_EQ(zone.OnDragDirection(false), Vector2(10, 10));
  // Touch 1 left the zone; touch 0 is measured against the reference touch 1 left.
  Feed({{0, TouchPhase::Moved, AtGui(120, 120)}, {1, TouchPhase::Moved, AtGui(900, 150)}});
  EXPECT_EQ(zone.OnDragDirection(false), Vector2(-80, -30));
  EXPECT_EQ(zone.GetButtonPosition(), Vector2(120, 120));
}

TEST_F(TouchZoneTest, AFingerSlidingInIsMeasuredAgainstTheLastStoredPoint) {
  Feed(TouchPhase::Began, AtGui(150, 150));
  zone.OnDragDirection(false);
  Feed(TouchPhase::Ended, AtGui(150, 150));
  zone.OnDragDirection(false);
  Feed(TouchPhase::Began, AtGui(900, 150));  // comes down outside
  zone.OnDragDirection(false);
  Feed(TouchPhase::Moved, AtGui(200, 160));
  EXPECT_EQ(zone.OnDragDirection(false), Vector2(50, 10));
}

TEST_F(TouchZoneTest, UpdateClearsThePressedLookForAnyLiftedTouchAndReplaces) {
  zone.IsPressed = true;
  zone.ButtonArea = Rect(0, 0, 100, 50);
  Feed(TouchPhase::Canceled, AtGui(1000, 700));
  zone.Update();
  EXPECT_FALSE(zone.IsPressed);
  EXPECT_EQ(zone.AreaTouch, Rect(0, 0, 100, 50));
}

class TouchZoneDrawTest : public TouchZoneTest {
 protected:
  // Texture commands of the last GUI pass, in draw order.
  static std::vector<engine::GuiCommand> Textures() {
    std::vector<engine::GuiCommand> out;
    for (const engine::GuiCommand& c : engine::gui::LastGuiPass())
      if (c.kind == engine::GuiCommandKind::Texture) out.push_back(c);
    return out;
  }
  ZoneHost* MakeHost() {
    ZoneHost* host = engine::GameObject::Create("Host")->AddComponent<ZoneHost>();
    host->zone = TouchScreenVal1(Rect(0, 0, 200, 100), TouchPosition::Bottom);
    host->zone.ImgBG.path = "textures/pad.png";
    host->zone.ImgButton.path = "textures/knob.png";
    return host;
  }
};

TEST_F(TouchZoneDrawTest, KnobIsHalfTheWidthAtRestAndLargerWhenPressed) {
  ZoneHost* host = MakeHost();
  host->zone.OnTouchPress();  // a query puts the knob on its resting centre
  te.Frames(1);
  auto tex = Textures();
  ASSERT_EQ(tex.size(), 2u);
  EXPECT_EQ(tex[0].texture, "textures/pad.png");
  EXPECT_EQ(tex[0].rect, Rect(540, 620, 200, 100));
  EXPECT_EQ(tex[1].texture, "textures/knob.png");
  EXPECT_EQ(tex[1].rect, Rect(590, 620, 100, 100));

  host->zone.IsPressed = true;
  te.Frames(1);
  tex = Textures();
  ASSERT_EQ(tex.size(), 2u);
  EXPECT_EQ(tex[1].rect, Rect(565, 595, 150, 150));
}

TEST_F(TouchZoneDrawTest, KnobFollowsTheFingerAndEmptyImagesDrawNothing) {
  ZoneHost* host = MakeHost();
  host->zone.ImgBG = {};
  te->inputFeed().SetTouch(0, TouchPhase::Began, {600, 60});  // GUI (600, 660)
  te.Frames(1);
  host->zone.OnTouchDirection(false);
  te.Frames(1);  // the finger is still down: the look stays pressed
  auto tex = Textures();
  ASSERT_EQ(tex.size(), 1u);
  EXPECT_EQ(tex[0].texture, "textures/knob.png");
  EXPECT_EQ(tex[0].rect, Rect(600 - 75, 660 - 75, 150, 150));
}

TEST(TouchZoneRecordTest, SceneFieldsConfigureTheZoneAndCodeFieldsAreReadOnly) {
  TestEngine te(Screen(1280, 720));
  const engine::TypeInfo* info = engine::Registry::Get().FindType("TouchScreenVal1");
  ASSERT_NE(info, nullptr);
  std::vector<std::string> names;
  for (const engine::FieldInfo* f : info->AllFields()) names.push_back(f->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Position", "ButtonArea", "AreaTouch",
                                             "controllerPositionTemp", "controllerPositionNext",
                                             "ImgBG", "ImgButton", "IsPressed", "buttonPosition",
                                             "buttonPositionInitial"}));
  EXPECT_FALSE(info->FindField("IsPressed")->sceneSettable);
  EXPECT_TRUE(info->FindField("AreaTouch")->sceneSettable);

  TouchScreenVal1 zone;
  engine::FieldTraits<TouchScreenVal1>::FromJson(
      {{"Position", "BottomRight"}, {"ButtonArea", {0, 0, 10, 10}}, {"AreaTouch", {5, 6, 7, 8}}},
      zone, nullptr);
  EXPECT_EQ(zone.Position, TouchPosition::BottomRight);
  EXPECT_EQ(zone.AreaTouch, Rect(5, 6, 7, 8));  // a configured zone is used as configured
  EXPECT_EQ(engine::FieldTraits<TouchScreenVal1>::ToJson(zone)["Position"], "BottomRight");
}

}  // namespace

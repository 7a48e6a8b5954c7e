// The immediate GUI: button clicks, the coordinate flip, sliders and the changed
// flag, the recorded pass, and queued presses by label.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gui/GUI.h"
#include "platform/gui/GuiModule.h"
#include "tests/support/TestEngine.h"

using engine::GUI;
using engine::Rect;
using engine::TouchPhase;
using engine::Vector2;
using testing_support::TestEngine;

namespace {

// Runs the test's GUI code in every pass.
struct GuiScript : engine::Component {
  std::function<void()> pass;
  void OnGUI() override {
    // Calling an empty std::function throws, so frames run before a test sets its script must skip
    // it.
    if (pass) pass();
  }
};

class Gui : public ::testing::Test {
 protected:
  // The engine is a member, built with the fixture before SetUp runs, so it already exists when
  // the object is created.
  void SetUp() override { script = engine::GameObject::Create("Hud")->AddComponent<GuiScript>(); }
  // GUI point (top-left origin) to the screen point a finger would touch.
  Vector2 Screen(Vector2 gui) const { return {gui.x, 720 - gui.y}; }
  // Sets one phase of finger 0 and runs one frame on it, so a row of calls plays a gesture at one
  // phase per frame.
  void Touch(TouchPhase phase, Vector2 gui) {
    te->inputFeed().SetTouch(0, phase, Screen(gui));
    te.Frames(1);
  }
  TestEngine te;
  GuiScript* script = nullptr;
};

struct ClickCase {
  const char* name;
  bool mouse;
  Vector2 press, release;  // GUI coordinates
  bool clicked;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ClickCase; without it a failure prints the parameter as raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

const Rect kButton{100, 100, 200, 50};
// The button covers y from 100 up to but not including 150 (100 + 50), which is why a press at y
// 150 misses.
const ClickCase kClicks[] = {
    {"TouchInsideInside", false, {150, 120}, {250, 140}, true},
    {"MouseInsideInside", true, {150, 120}, {150, 120}, true},
    {"PressedOutsideReleasedInside", false, {50, 50}, {150, 120}, false},
    {"PressedInsideReleasedOutside", false, {150, 120}, {350, 120}, false},
    {"JustPastTheBottomEdge", false, {150, 150}, {150, 150}, false},
};

class GuiClicks : public Gui, public ::testing::WithParamInterface<ClickCase> {};

// Frame numbers are recorded instead of a count, so a click reported early, late or twice fails as
// well as a missing one.
TEST_P(GuiClicks, TrueExactlyInThePassWhereTheClickCompletes) {
  const ClickCase& c = GetParam();
  std::vector<int> trueFrames;
  script->pass = [&] {
    if (GUI::Button(kButton, "Go")) trueFrames.push_back(engine::Time::frameCount());
  };
  te.Frames(1);
  int releaseFrame;
  if (c.mouse) {
    // A mouse click takes two frames, press then release, so the second is the expected one. Only
    // the press point is used, so a mouse row needs equal press and release points.
    te->inputFeed().ClickMouse(0, Screen(c.press));
    te.Frames(2);
    releaseFrame = engine::Time::frameCount();
  } else {
    Touch(TouchPhase::Began, c.press);
    Touch(TouchPhase::Moved, c.release);
    Touch(TouchPhase::Ended, c.release);
    releaseFrame = engine::Time::frameCount();
  }
  // Two idle frames more show that a completed click is not reported again.
  te.Frames(2);
  EXPECT_EQ(trueFrames, c.clicked ? std::vector<int>{releaseFrame} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Table, GuiClicks, ::testing::ValuesIn(kClicks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gui, TouchNearTheBottomLeftHitsARectNearTheTopOfGuiSpace) {
  int bottom = 0, top = 0;
  // With a screen 720 high, a touch at screen y 10 is GUI y 710, inside the lower button's 705 to
  // 715. Without the flip it would land in the upper button's 5 to 15.
  script->pass = [&] {
    if (GUI::Button({5, 705, 10, 10}, "Bottom")) ++bottom;
    if (GUI::Button({5, 5, 10, 10}, "Top")) ++top;
  };
  te->inputFeed().SetTouch(0, TouchPhase::Began, {10, 10});  // screen pixels, bottom-left origin
  te.Frames(1);
  te->inputFeed().SetTouch(0, TouchPhase::Ended, {10, 10});
  te.Frames(1);
  EXPECT_EQ(bottom, 1);
  EXPECT_EQ(top, 0);
}

TEST_F(Gui, OverlappingButtonsTheFirstDrawnTakesThePress) {
  int first = 0, second = 0;
  script->pass = [&] {
    if (GUI::Button({100, 100, 200, 50}, "First")) ++first;
    if (GUI::Button({150, 110, 200, 50}, "Second")) ++second;
  };
  // The point lies in both buttons: x 200 is within 100 to 300 and 150 to 350, y 125 within 100 to
  // 150 and 110 to 160.
  Touch(TouchPhase::Began, {200, 125});
  Touch(TouchPhase::Ended, {200, 125});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(Gui, SliderFollowsTheDragAndSetsChanged) {
  float value = 1.0f;
  std::vector<bool> changed;
  script->pass = [&] {
    value = GUI::HorizontalSlider({100, 50, 200, 20}, value, 0, 10);
    changed.push_back(GUI::changed);
  };
  te.Frames(1);
  EXPECT_FLOAT_EQ(value, 1.0f);
  // The value follows the finger's share of the track: x 150 is 50 of 200 pixels along, so 2.5 of
  // 10, and x 250 gives 7.5. At x 400 the share would be 1.5, which is held to the end value 10.
  Touch(TouchPhase::Began, {150, 60});
  EXPECT_FLOAT_EQ(value, 2.5f);
  Touch(TouchPhase::Stationary, {150, 60});
  EXPECT_FLOAT_EQ(value, 2.5f);
  Touch(TouchPhase::Moved, {250, 65});
  EXPECT_FLOAT_EQ(value, 7.5f);
  Touch(TouchPhase::Moved, {400, 200});  // dragged past the end, off the slider
  EXPECT_FLOAT_EQ(value, 10.0f);
  Touch(TouchPhase::Ended, {400, 200});
  te.Frames(1);
  // One entry per frame: idle, Began, Stationary, two Moved, Ended, idle. The flag is true only
  // where the value differs from the one passed in, so holding still and lifting the finger leave
  // it false.
  EXPECT_EQ(changed, (std::vector<bool>{false, true, false, true, true, false, false}));

  // A finger that came down elsewhere does not move the slider when it slides over.
  changed.clear();
  Touch(TouchPhase::Began, {50, 60});
  Touch(TouchPhase::Moved, {150, 60});
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(changed, (std::vector<bool>{false, false}));
}

// No touch is involved: drawing alone clamps the value passed in. 0.5 fits in -50 to 50 and stays,
// then the narrower range 0 to 0.25 pulls it down to 0.25.
TEST_F(Gui, SliderKeepsValuesInsideItsRange) {
  float value = 0.5f;
  script->pass = [&] { value = GUI::HorizontalSlider({0, 0, 100, 10}, value, -50, 50); };
  te.Frames(1);
  EXPECT_FLOAT_EQ(value, 0.5f);
  script->pass = [&] { value = GUI::HorizontalSlider({0, 0, 100, 10}, value, 0, 0.25f); };
  te.Frames(1);
  EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(Gui, PassRecordsWhatWasDrawnAndResetsTheState) {
  engine::Texture2D logo;
  logo.path = "assets/logo.png";
  engine::GUIStyle style;
  style.normal.textColor = {1, 1, 0, 1};
  style.fontSize = 30;
  script->pass = [&] {
    // These checks run in both frames, so the second one proves that the tint set below did not
    // carry over from the first.
    EXPECT_EQ(GUI::color, engine::Color::white());
    EXPECT_EQ(GUI::skin, &GUI::DefaultSkin());
    GUI::color = {1, 0.5f, 1, 1};
    GUI::Label({0, 370, 1280, 30}, "Pause", style);
    GUI::DrawTexture({540, 210, 200, 100}, logo);
    GUI::Box({10, 10, 100, 100}, "");
    GUI::Button({490, 410, 300, 40}, "Resume");
  };
  te.Frames(2);
  const auto& pass = engine::gui::LastGuiPass();
  // Two frames drew eight commands, but only the last pass is kept, in drawing order. The
  // assertion stops the test before the indexing below could run past the end.
  ASSERT_EQ(pass.size(), 4u);
  EXPECT_EQ(pass[0].kind, engine::GuiCommandKind::Label);
  EXPECT_EQ(pass[0].text, "Pause");
  // The tint multiplies the style's text colour channel by channel: (1, 0.5, 1, 1) times (1, 1, 0,
  // 1).
  EXPECT_EQ(pass[0].color, engine::Color(1, 0.5f, 0, 1));  // yellow tinted
  EXPECT_EQ(pass[0].style.fontSize, 30);
  EXPECT_EQ(pass[1].kind, engine::GuiCommandKind::Texture);
  EXPECT_EQ(pass[1].texture, "assets/logo.png");
  EXPECT_EQ(pass[2].kind, engine::GuiCommandKind::Box);
  EXPECT_EQ(pass[2].style.alignment, GUI::DefaultSkin().box.alignment);
  EXPECT_EQ(pass[3].kind, engine::GuiCommandKind::Button);
  EXPECT_EQ(pass[3].rect, Rect(490, 410, 300, 40));
}

TEST_F(Gui, QueuePressLabelClicksTheButtonOfThatLabel) {
  int resume = 0, menu = 0;
  script->pass = [&] {
    if (GUI::Button({490, 410, 300, 40}, "Resume")) ++resume;
    if (GUI::Button({490, 460, 300, 40}, "Main menu")) ++menu;
  };
  // Labels are matched against what was last drawn, so a press can be queued only after a frame
  // has shown the button.
  EXPECT_FALSE(engine::gui::QueuePressLabel("Resume"));  // no pass yet
  te.Frames(1);
  EXPECT_FALSE(engine::gui::QueuePressLabel("Quit"));
  ASSERT_TRUE(engine::gui::QueuePressLabel("Main menu"));
  // A queued press plays out over two frames, down and then up, and the button reports the click
  // on the second.
  te.Frames(1);
  EXPECT_EQ(menu, 0);  // pressed, not yet released
  te.Frames(1);
  EXPECT_EQ(menu, 1);
  EXPECT_EQ(resume, 0);
  te.Frames(2);
  EXPECT_EQ(menu, 1);
}

}  // namespace

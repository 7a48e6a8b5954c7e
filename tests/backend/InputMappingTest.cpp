// The window's input without a display: coordinates, the mouse as touch 0 and as
// the UI pointer, and the bindings file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/GameObject.h"
#include "platform/InputBindings.h"
#include "platform/backend/InputMapping.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

namespace {

using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;
using engine::BindingsParse;
using engine::EvaluateBindings;
using engine::backend::MouseFeeder;
using engine::backend::MouseTouch;
using engine::ParseBindings;
using engine::RawInput;
using engine::backend::WindowToScreen;

// The flip is height minus y with no extra -1, so the edges map onto each other: window y 0
// becomes 720 and window y 720 becomes 0. x passes through unchanged, and the same rule against a
// height of 480 turns y 10 into 470.
TEST(WindowToScreen, FlipsYAgainstTheWindowHeight) {
  struct Case {
    Vector2 window;
    int height;
    Vector2 screen;
  } cases[] = {
      {{100, 10}, 720, {100, 710}},  // near the top of the window: high on the screen
      {{0, 0}, 720, {0, 720}},
      {{1279, 720}, 720, {1279, 0}},
      {{5, 10}, 480, {5, 470}},  // another height: the same flip against it
  };
  for (const Case& c : cases) {
    Vector2 s = WindowToScreen(c.window, c.height);
    EXPECT_FLOAT_EQ(s.x, c.screen.x);
    EXPECT_FLOAT_EQ(s.y, c.screen.y);
    // The immediate GUI's (x, H - y) gives the window pixel back.
    EXPECT_FLOAT_EQ(c.height - s.y, c.window.y);
  }
}

// Each Next() stands for one frame: it reports the phase and uses up what happened since the call
// before. The calls must therefore stay in this order, because an extra Next() would swallow a
// phase that a later line expects.
TEST(MouseTouch, PhasesFollowTheButtonAndTheMotion) {
  MouseTouch t;
  EXPECT_EQ(t.Next(), std::nullopt) << "no touch before the button goes down";
  t.Down({10, 20});
  EXPECT_EQ(t.Next(), TouchPhase::Began);
  EXPECT_EQ(t.Next(), TouchPhase::Stationary) << "held still";
  // Motion counts for one Next() only. The call after this one says Moved, and the one after that
  // falls back to Stationary because the position has not changed again.
  t.Move({15, 20});
  EXPECT_EQ(t.Next(), TouchPhase::Moved);
  EXPECT_FLOAT_EQ(t.position().x, 15);
  EXPECT_EQ(t.Next(), TouchPhase::Stationary);
  // The release also moves the pointer, from y 20 to y 25. Ended takes precedence over Moved,
  // while the new position is still recorded.
  t.Up({15, 25});
  EXPECT_EQ(t.Next(), TouchPhase::Ended);
  EXPECT_FLOAT_EQ(t.position().y, 25);
  EXPECT_EQ(t.Next(), std::nullopt);
  t.Move({30, 30});
  EXPECT_EQ(t.Next(), std::nullopt) << "moving without the button is no touch";
}

// Down and Up both arrive before the first Next(). The release has to wait one call, or the game
// would see an Ended without a Began, or no touch whatsoever.
TEST(MouseTouch, AClickWithinOneFrameStillBeginsAndEnds) {
  MouseTouch t;
  t.Down({1, 1});
  t.Up({1, 1});
  EXPECT_EQ(t.Next(), TouchPhase::Began);
  EXPECT_EQ(t.Next(), TouchPhase::Ended);
  EXPECT_EQ(t.Next(), std::nullopt);
}

// A window click reaches a UI button's listeners exactly once, on the desktop
// (mouse) and in the phone build (mouse as touch 0), and not at all when the
// button is not interactable.
struct ClickCase {
  // Picks the path a click takes: true feeds the mouse as touch 0, false as the desktop mouse
  // pointer.
  bool touchGame;
  bool interactable;
  // The total expected after the press, the held frames, the release and the frames that follow
  // it.
  int clicks;
};
class WindowClick : public ::testing::TestWithParam<ClickCase> {};

// Plays a click as a window loop would: events go to the feeder, EndEvents closes them, then the
// engine runs one frame. The count is read only at the end, so a click repeated while holding, or
// delivered by both the mouse and the touch path, would show as 2 or more.
TEST_P(WindowClick, ReachesTheButtonOnceOrNotAtAll) {
  const ClickCase& c = GetParam();
  testing_support::TestEngine e;
  engine::GameObject* canvas = ui_test::MakeCanvas("Canvas", 0, {0, 0});
  // The box spans x 100 to 300 and y 100 to 180, so the click at (200, 140) lands in its centre,
  // away from any edge.
  engine::GameObject* go = ui_test::MakeBox("Play", canvas, {100, 100, 200, 80});
  go->AddComponent<engine::Image>();
  int clicks = 0;
  auto* button = go->AddComponent<engine::Button>();
  button->AddListener([&clicks] { ++clicks; });
  button->interactable = c.interactable;
  // One frame runs before any input, so the new canvas and button have been through a frame when
  // the press arrives.
  e.Frames(1);

  MouseFeeder mouse;
  mouse.touchGame = c.touchGame;
  engine::InputFeed& feed = e->inputFeed();
  // Window pixel (200, 580) on a 720-high window is screen (200, 140): on the button.
  const Vector2 at = WindowToScreen({200, 580}, e->screenHeight());
  mouse.Motion(feed, at);
  mouse.Button(feed, 0, true, at);
  mouse.EndEvents(feed);
  e.Frames(1);
  for (int i = 0; i < 3; ++i) {  // held for a few frames
    // EndEvents is called in each frame, also when no new event came in, because a held button
    // still has a state to report.
    mouse.EndEvents(feed);
    e.Frames(1);
  }
  mouse.Button(feed, 0, false, at);
  mouse.EndEvents(feed);
  e.Frames(1);
  // Further frames after the release catch a click that comes late or a second time.
  for (int i = 0; i < 3; ++i) {
    mouse.EndEvents(feed);
    e.Frames(1);
  }
  EXPECT_EQ(clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowClick,
                         ::testing::Values(ClickCase{false, true, 1}, ClickCase{true, true, 1},
                                           ClickCase{false, false, 0}, ClickCase{true, false, 0}),
                         [](const ::testing::TestParamInfo<ClickCase>& i) {
                           // Both flags go into the name because gtest needs unique names made of
                           // letters, digits and underscores; the four cases give names such as
                           // TouchNotInteractable.
                           return std::string(i.param.touchGame ? "Touch" : "Mouse") +
                                  (i.param.interactable ? "Interactable" : "NotInteractable");
                         });

// Eight lines go in: a comment, a blank, three good bindings and three bad ones. Line numbers
// start at 1 and count the comment and the blank line too, or the reports would point at the wrong
// place.
TEST(InputBindings, ABadLineIsReportedWithItsNumberAndTheRestStillBinds) {
  const BindingsParse p = ParseBindings(
      "# comment\n"
      "axis Horizontal: key D, -key A\n"
      "axis Vertical: key W, -key Sideways\n"  // line 3: unknown key
      "\n"
      "button Fire1: mouse left\n"
      "wiggle Jump: key Space\n"  // line 6: unknown kind
      "button xbox a button: pad a\n"
      "axis Mouse X mouse x\n",  // line 8: no colon
      "bindings.txt");
  ASSERT_EQ(p.errors.size(), 3u);
  // rfind with position 0 can match only at the start of the string, so this is a prefix test that
  // leaves the rest of the message free.
  EXPECT_EQ(p.errors[0].rfind("bindings.txt:3: unknown key \"Sideways\"", 0), 0u) << p.errors[0];
  EXPECT_EQ(p.errors[1].rfind("bindings.txt:6: ", 0), 0u) << p.errors[1];
  EXPECT_EQ(p.errors[2].rfind("bindings.txt:8: ", 0), 0u) << p.errors[2];
  ASSERT_EQ(p.bindings.size(), 3u);
  EXPECT_EQ(p.bindings[0].name, "Horizontal");
  EXPECT_EQ(p.bindings[2].name, "xbox a button") << "names keep their spaces";

  RawInput raw;
  // A is the key with the minus sign on the Horizontal line, so holding it alone gives -1.
  raw.keys = {KeyCode::A};
  raw.mouseButtons[0] = true;
  raw.padButtons = {"a"};
  auto v = EvaluateBindings(p.bindings, raw);
  EXPECT_FLOAT_EQ(v.axes["Horizontal"], -1);
  EXPECT_TRUE(v.buttons["Fire1"]);
  EXPECT_TRUE(v.buttons["xbox a button"]);
  // count() is used here because operator[] would insert the missing name and hide the difference.
  // The whole line is dropped, although its first half, key W, is valid.
  EXPECT_EQ(v.axes.count("Vertical"), 0u) << "the bad line binds nothing";
}

TEST(InputBindings, ShippedDefaultsParseCleanlyAndCoverThePlayersNames) {
  const BindingsParse p = ParseBindings(engine::DefaultBindingsText(), "defaults");
  // gtest evaluates the streamed message only on failure, so front() is not called on an empty
  // list.
  EXPECT_TRUE(p.errors.empty()) << p.errors.front();
  RawInput raw;
  // W and UpArrow both push Vertical up, 1 + 1 clamped to 1, while D and A add up to 1 - 1 = 0 on
  // Horizontal.
  raw.keys = {KeyCode::W, KeyCode::UpArrow, KeyCode::D, KeyCode::A, KeyCode::Space};
  raw.wheel = 1;
  // The stick reports up as negative, so righty at -1 must come out as +1 on Mouse Y. The trigger
  // at 0.8 is an analogue value that has to pass a threshold to count as a button.
  raw.padAxes = {{"righty", -1.0f}, {"righttrigger", 0.8f}};
  raw.padButtons = {"leftshoulder", "dpdown"};
  auto v = EvaluateBindings(p.bindings, raw);
  EXPECT_FLOAT_EQ(v.axes["Vertical"], 1) << "two keys one way still clamp to 1";
  EXPECT_FLOAT_EQ(v.axes["Horizontal"], 0) << "opposite keys cancel";
  EXPECT_TRUE(v.buttons["Jump"]);
  EXPECT_FLOAT_EQ(v.axes["Mouse X"], 0.0f) << "mouse motion is added by the engine";
  EXPECT_FLOAT_EQ(v.axes["Mouse Y"], 1.0f) << "the stick pushed up";
  // Mouse motion is not part of EvaluateBindings' result; the bindings only list which axes take
  // it, in which direction and at what scale.
  const std::vector<engine::MotionAxis> motion = MotionAxesOf(p.bindings);
  ASSERT_EQ(motion.size(), 2u);
  EXPECT_EQ(motion[0].name, "Mouse X");
  EXPECT_FALSE(motion[0].vertical);
  EXPECT_FLOAT_EQ(motion[0].scale, 0.1f);
  EXPECT_EQ(motion[1].name, "Mouse Y");
  EXPECT_TRUE(motion[1].vertical);
  EXPECT_FLOAT_EQ(v.axes["Mouse ScrollWheel"], 1);
  EXPECT_TRUE(v.buttons["Fire1"]) << "the trigger past half way";
  EXPECT_TRUE(v.buttons["xbox left bumper"]);
  EXPECT_FALSE(v.buttons["xbox right bumper"]);
  EXPECT_FLOAT_EQ(v.axes["Dpad down button"], -1) << "the plane's wheels toggle fires at -1";
  // These names only have to exist, as an axis or as a button; their values are not looked at.
  for (const char* name : {"Horizontal right stick", "Vertical right stick", "xbox x button",
                           "xbox y button", "Fire2"})
    EXPECT_TRUE(v.axes.count(name) || v.buttons.count(name)) << name;
}

TEST(InputBindings, ShippedDefaultsFlyThePlaneFromTheKeyboard) {
  const BindingsParse p = ParseBindings(engine::DefaultBindingsText(), "defaults");
  struct Case {
    KeyCode key;
    const char* name;
    float value;  // buttons: 1 = held
  };
  // Each case holds a single key, so no other key can add to or cancel the value.
  for (Case c : {Case{KeyCode::LeftShift, "xbox y button", 1},
                 {KeyCode::LeftControl, "xbox a button", 1},
                 {KeyCode::F, "xbox x button", 1},
                 {KeyCode::Q, "xbox left bumper", 1},
                 {KeyCode::E, "xbox right bumper", 1},
                 {KeyCode::G, "Dpad down button", -1},
                 {KeyCode::L, "Horizontal right stick", 1},
                 {KeyCode::J, "Horizontal right stick", -1},
                 {KeyCode::I, "Vertical right stick", 1},
                 {KeyCode::K, "Vertical right stick", -1}}) {
    SCOPED_TRACE(c.name);
    RawInput raw;
    raw.keys = {c.key};
    auto v = EvaluateBindings(p.bindings, raw);
    // A name found among the buttons is tested for being held, anything else as an axis. A name in
    // neither map fails as well: operator[] then yields 0, which is not the expected 1 or -1.
    if (v.buttons.count(c.name)) {
      EXPECT_TRUE(v.buttons[c.name]);
    } else {
      EXPECT_FLOAT_EQ(v.axes[c.name], c.value);
    }
  }
}

}  // namespace

namespace {

TEST(InputBindings, TheShippedFileParsesCleanlyAndMatchesTheBuiltInDefaults) {
  std::ifstream in(testing_support::SourceContentDir() / "assets/input/bindings.txt");
  ASSERT_TRUE(in) << "assets/input/bindings.txt";
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const BindingsParse shipped = ParseBindings(text, "bindings.txt");
  EXPECT_TRUE(shipped.errors.empty()) << shipped.errors.front();
  const BindingsParse builtIn = ParseBindings(engine::DefaultBindingsText(), "defaults");
  // Equal sizes are asserted first so that the loop cannot index past the built-in list. Names are
  // compared position by position, so the order of the lines has to agree too.
  ASSERT_EQ(shipped.bindings.size(), builtIn.bindings.size());
  for (size_t i = 0; i < shipped.bindings.size(); ++i)
    EXPECT_EQ(shipped.bindings[i].name, builtIn.bindings[i].name);
}

}  // namespace

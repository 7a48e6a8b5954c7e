// Input that loses nothing: presses and releases that both arrive between two frames
// are each seen in a frame of their own, for the mouse, keys, named buttons and
// touches; the bindings turn keys and clicks into the named axes and buttons
// headless as in the window; a locked cursor's relative motion turns the look axes;
// button routes mute or rename the platform's fire button without a stray edge.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/InputBindings.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::CursorLockMode;
using engine::InputFeed;
using engine::InputState;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

// One frame's snapshot of the fed input, as the engine takes it.
struct Frames {
  InputFeed feed;
  InputState state;
  void Next() { state.Snapshot(feed, 1.0f / 60); }
};

TEST(InputEdges, APressAndReleaseBetweenTwoFramesAreBothSeen) {
  struct Case {
    const char* what;
    std::function<void(InputFeed&)> quick;  // down and up before the next frame
    std::function<bool(const InputState&)> held, down, up;
  };
  const std::vector<Case> cases = {
      {"mouse button", [](InputFeed& f) { f.SetMouseButton(0, true), f.SetMouseButton(0, false); },
       [](const InputState& s) { return s.GetMouseButton(0); },
       [](const InputState& s) { return s.GetMouseButtonDown(0); },
       [](const InputState& s) { return s.GetMouseButtonUp(0); }},
      {"key", [](InputFeed& f) { f.SetKey(KeyCode::P, true), f.SetKey(KeyCode::P, false); },
       [](const InputState& s) { return s.GetKey(KeyCode::P); },
       [](const InputState& s) { return s.GetKeyDown(KeyCode::P); },
       [](const InputState& s) { return s.GetKeyUp(KeyCode::P); }},
      {"named button", [](InputFeed& f) { f.SetButton("Jump", true), f.SetButton("Jump", false); },
       [](const InputState& s) { return s.GetButton("Jump"); },
       [](const InputState& s) { return s.GetButtonDown("Jump"); },
       [](const InputState& s) { return s.GetButtonUp("Jump"); }},
  };
  for (const Case& c : cases) {
    Frames f;
    f.Next();
    c.quick(f.feed);
    f.Next();
    EXPECT_TRUE(c.held(f.state) && c.down(f.state)) << c.what << ": down in the first frame";
    f.Next();
    EXPECT_TRUE(!c.held(f.state) && c.up(f.state)) << c.what << ": up in the next";
    f.Next();
    EXPECT_FALSE(c.held(f.state) || c.down(f.state) || c.up(f.state)) << c.what << ": then quiet";
  }
}

TEST(InputEdges, AReleaseAndPressBetweenTwoFramesShowTheGap) {
  Frames f;
  f.feed.SetMouseButton(0, true);
  f.Next();
  f.feed.SetMouseButton(0, false);
  f.feed.SetMouseButton(0, true);  // a double click faster than a frame
  f.Next();
  EXPECT_TRUE(f.state.GetMouseButtonUp(0));
  f.Next();
  EXPECT_TRUE(f.state.GetMouseButtonDown(0));
}

TEST(InputEdges, ATapBetweenTwoFramesBeginsInOneAndEndsInTheNext) {
  Frames f;
  f.feed.SetTouch(3, TouchPhase::Began, {100, 50});
  f.feed.SetTouch(3, TouchPhase::Moved, {110, 50});
  f.feed.SetTouch(3, TouchPhase::Moved, {120, 50});
  f.feed.SetTouch(3, TouchPhase::Ended, {120, 50});
  std::vector<std::pair<TouchPhase, float>> seen;
  for (int i = 0; i < 5; ++i) {
    f.Next();
    for (const engine::Touch& t : f.state.touches()) seen.push_back({t.phase, t.position.x});
  }
  // Two moves before one frame merge into one at the latest place.
  const std::vector<std::pair<TouchPhase, float>> want = {
      {TouchPhase::Began, 100}, {TouchPhase::Moved, 120}, {TouchPhase::Ended, 120}};
  EXPECT_EQ(seen, want);
  EXPECT_FALSE(f.feed.TouchInUse(3));
}

TEST(InputEdges, ATouchHoldsItsLastPhaseUntilChanged) {
  Frames f;
  f.feed.SetTouch(0, TouchPhase::Began, {10, 10});
  f.Next();
  f.Next();
  ASSERT_EQ(f.state.touchCount(), 1);
  EXPECT_EQ(f.state.GetTouch(0).phase, TouchPhase::Began) << "as a scenario's `touch` holds";
  f.feed.SetTouch(0, TouchPhase::Stationary, {10, 10});
  f.Next();
  EXPECT_EQ(f.state.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(InputEdges, LockedMotionTurnsTheLookAxesAndFreeMotionDoesNot) {
  Frames f;
  f.feed.AddMouseMotion({30, -10});
  f.Next();
  EXPECT_FLOAT_EQ(f.state.GetAxis("Mouse X"), 0) << "a free cursor does not look";
  f.state.cursorLock = CursorLockMode::Locked;
  f.feed.AddMouseMotion({20, 0});
  f.feed.AddMouseMotion({10, -10});
  f.Next();
  EXPECT_FLOAT_EQ(f.state.GetAxis("Mouse X"), 3.0f) << "0.1 per pixel, summed over the gap";
  EXPECT_FLOAT_EQ(f.state.GetAxis("Mouse Y"), -1.0f);
  f.Next();
  EXPECT_FLOAT_EQ(f.state.GetAxis("Mouse X"), 0) << "motion is taken once";
  f.feed.SetAxis("Mouse X", 0.5f);  // a stick on the same axis adds to the motion
  f.feed.AddMouseMotion({10, 0});
  f.Next();
  EXPECT_FLOAT_EQ(f.state.GetAxis("Mouse X"), 1.5f);
}

TEST(InputEdges, BindingsTurnAQuickClickIntoOneFrameOfTheirButton) {
  Frames f;
  f.feed.SetBindings(engine::ParseBindings(engine::DefaultBindingsText(), "defaults").bindings);
  f.Next();
  f.feed.SetMouseButton(0, true);
  f.feed.SetMouseButton(0, false);
  f.feed.SetKey(KeyCode::W, true);
  f.Next();
  EXPECT_TRUE(f.state.GetButtonDown("Fire1"));
  EXPECT_FLOAT_EQ(f.state.GetAxis("Vertical"), 1);
  f.Next();
  EXPECT_TRUE(f.state.GetButtonUp("Fire1"));
  EXPECT_FLOAT_EQ(f.state.GetAxis("Vertical"), 1) << "W is still held";
  f.feed.SetButton("Fire1", true);  // a scenario's button holds beside the bindings
  f.Next();
  EXPECT_TRUE(f.state.GetButton("Fire1"));
}

TEST(InputEdges, ARouteChangesOnlyWhileItsButtonIsUp) {
  Frames f;
  f.feed.SetButton("Fire1", true);
  f.Next();
  f.state.RouteButton("Fire1", "");  // muted while held: the press ends as it began
  f.Next();
  EXPECT_TRUE(f.state.GetButton("Fire1"));
  f.feed.SetButton("Fire1", false);
  f.Next();
  EXPECT_TRUE(f.state.GetButtonUp("Fire1"));
  f.feed.SetButton("Fire1", true);
  f.Next();
  EXPECT_FALSE(f.state.GetButton("Fire1")) << "muted";
  f.state.RouteButton("Fire1", "Shoot");  // opened while held: no edge until released
  f.Next();
  EXPECT_FALSE(f.state.GetButton("Shoot"));
  EXPECT_FALSE(f.state.GetButtonDown("Fire1"));
  f.feed.SetButton("Fire1", false);
  f.Next();
  f.feed.SetButton("Fire1", true);
  f.Next();
  EXPECT_TRUE(f.state.GetButtonDown("Shoot"));
  EXPECT_FALSE(f.state.GetButton("Fire1")) << "the routed name reads up";
  f.state.ClearRoute("Fire1");
  f.feed.SetButton("Fire1", false);
  f.Next();
  f.feed.SetButton("Fire1", true);
  f.Next();
  EXPECT_TRUE(f.state.GetButtonDown("Fire1"));
}

}  // namespace

// The named axes and buttons are kept from frame to frame and updated in place:
// what a frame reads must still be exactly what that frame's feed and bindings say.
TEST(InputEdges, KeptNamesFollowTheBindingsAndTheFeedOfEachFrame) {
  Frames f;
  f.feed.SetBindings(
      engine::ParseBindings("axis Lean: +key E, -key Q\nbutton Jump: key Space\n", "first")
          .bindings);
  f.feed.SetKey(KeyCode::E, true);
  f.feed.SetAxis("Lean", 0.25f);  // a scenario's axis adds to the bound one
  f.Next();
  EXPECT_FLOAT_EQ(f.state.GetAxis("Lean"), 1.25f);
  f.feed.SetKey(KeyCode::E, false);
  f.feed.SetKey(KeyCode::Q, true);
  f.Next();
  EXPECT_FLOAT_EQ(f.state.GetAxis("Lean"), -0.75f);
  f.feed.SetKey(KeyCode::Space, true);
  f.Next();
  EXPECT_TRUE(f.state.GetButtonDown("Jump"));

  // Other bindings: the old names are gone, not left at their last values.
  f.feed.SetBindings(engine::ParseBindings("axis Strafe: +key D\n", "second").bindings);
  f.feed.SetKey(KeyCode::D, true);
  f.Next();
  EXPECT_FLOAT_EQ(f.state.GetAxis("Strafe"), 1);
  EXPECT_FLOAT_EQ(f.state.GetAxis("Lean"), 0.25f) << "only the scenario's axis is left";
  f.feed.SetAxis("Lean", 0);
  f.Next();
  EXPECT_FLOAT_EQ(f.state.GetAxis("Lean"), 0);
}

// The player's plane as the window draws it: each moving part follows the
// animator parameter the flight controller writes for it, driven here by the
// controller's own inputs in the plane level. Also the enemy fighter's model.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "level/GameManager1.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorPose.h"
#include "platform/media/MeshRenderer.h"
#include "platform/packages/VirtualInput.h"
#include "state/GlobalScripts.h"
#include "tests/support/LogFaults.h"
#include "tests/support/TestEngine.h"

using engine::InputFeed;
using engine::Transform;
using engine::Vector3;

namespace {

// The signed turn of a transform's local rotation about one of its local axes, degrees.
float Turn(const Transform* t, const Vector3& axis) {
  // For a turn of angle a about a unit axis, the quaternion's vector part is the axis times
  // sin(a/2) and w is cos(a/2). The dot product therefore gives sin(a/2) with its sign, and atan2
  // returns half the angle. A door turned 80 degrees gives 0.643 and 0.766, so 40 degrees, doubled
  // to 80. The axis must have length 1.
  const engine::Quaternion q = t->localRotation();
  return 2.0f * std::atan2(q.x * axis.x + q.y * axis.y + q.z * axis.z, q.w) *
         engine::Mathf::Rad2Deg;
}

class PlaneModel : public ::testing::Test {
 protected:
  // Runs before each test, and again for each row of the control table, so it has to work on an
  // engine that has already played the level. Each run looks the plane up anew.
  void SetUp() override {
    ASSERT_TRUE(te->LoadBuildList());
    ironvale::GlobalScripts::CurrLevelIndex = 30;  // the fourth mission flies the plane
    ASSERT_TRUE(te->LoadSceneNow("GamePlay")) << ::testing::PrintToString(te.log().Errors());
    te.Frames(10, 0.1);  // to the freeze behind Play
    ASSERT_TRUE(ironvale::GameManager1::instance);
    ironvale::GameManager1::instance->StartGame();
    // Waits for time to run at full scale, for at most 20 frames, so a level that stays frozen
    // fails the check below instead of hanging.
    for (int f = 0; f < 20 && engine::Time::timeScale() < 1; ++f) te.Frames(1);
    ASSERT_EQ(engine::Time::timeScale(), 1.0f);
    plane = te.Object("VUDAZA PLANE");
    ASSERT_TRUE(plane && plane->activeInHierarchy());
  }
  // The level index is global and outlives the fixture, so it is put back for whatever test runs
  // next.
  void TearDown() override { ironvale::GlobalScripts::CurrLevelIndex = 0; }
  // Returns a value, so it can't use ASSERT: a missing part is recorded as a failure under its
  // name and comes back as null.
  Transform* Part(const std::string& name) {
    engine::GameObject* go = te.Object(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? go->transform() : nullptr;
  }
  InputFeed& input() { return te->inputFeed(); }
  testing_support::TestEngine te;
  engine::GameObject* plane = nullptr;
};

TEST_F(PlaneModel, HasAVisibleBodyAndEveryPartIsBoundToTheControllersAnimators) {
  for (const char* part :
       {"Fuselage", "Wing", "Tailplane", "Fin", "Canopy", "Left Aileron Surface",
        "Right Elevator Surface", "Rudder", "Left Flap Surface", "Left Weapons Door Panel",
        "Nose Wheel", "Left Main Wheel", "Exhaust Flame"}) {
    SCOPED_TRACE(part);
    engine::GameObject* go = te.Object(part);
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_TRUE(go->transform()->IsChildOf(plane->transform()));
  }
  // Every pose reads the animator the controller writes: the plane's, or a cannon's.
  auto* planeAnimator = plane->GetComponent<engine::Animator>();
  int poses = 0;
  for (engine::AnimatorPose* p : engine::FindObjectsOfType<engine::AnimatorPose>()) {
    // The search covers the whole scene, so poses outside the plane are skipped and not counted.
    if (!p->transform()->IsChildOf(plane->transform())) continue;
    ++poses;
    ASSERT_TRUE(p->animator) << p->name();
    // The parameter a pose listens to decides which animator it must hold. The cannon check is a
    // prefix match, so it accepts both the first cannon and the one ending in "(1)".
    const bool cannon = p->parameter == "VUDAZA CANNON BOOL";
    if (cannon)
      EXPECT_TRUE(p->animator->name().rfind("VUDAZA CANNON ANIMATED", 0) == 0) << p->name();
    else
      EXPECT_EQ(p->animator.get(), planeAnimator) << p->name();
  }
  // The exact count keeps the loop from passing with no poses found. It must change when a pose is
  // added to the plane or removed.
  EXPECT_EQ(poses, 16);
  EXPECT_TRUE(testing_support::Faults(te.log()).empty())
      << ::testing::PrintToString(te.log().Errors());
}

TEST_F(PlaneModel, EachControlMovesItsPart) {
  const Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  struct Moved {
    const char* name;
    Vector3 axis;
    float before, after;  // degrees about the axis
  };
  struct Case {
    const char* control;
    std::function<void(InputFeed&, bool)> hold;
    // Frames to run with the control held before the angle is read; enough for the part to reach
    // its end position.
    int frames;
    std::vector<Moved> parts;
  };
  const Case cases[] = {
      // The flight stick on the HUD owns the stick axes, as a touch on it would.
      {"stick forward: the elevators' trailing edges go down",
       [](InputFeed&, bool on) { engine::VirtualInput::SetAxis("Vertical", on ? 1.0f : 0.0f); },
       30,
       {{"Left Elevator", z, 0, -20}, {"Right Elevator", z, 0, -20}}},
      {"stick right: the right aileron goes up, the left one down",
       [](InputFeed&, bool on) { engine::VirtualInput::SetAxis("Horizontal", on ? 1.0f : 0.0f); },
       30,
       {{"Right Aileron", z, 0, 20}, {"Left Aileron", z, 0, -20}}},
      {"left bumper: the rudder turns left",
       [](InputFeed& in, bool on) { in.SetButton("xbox left bumper", on); },
       30,
       {{"Rudder Yaw Left", y, 0, 25}, {"Rudder Yaw Right", y, 0, 0}}},
      {"right bumper: the rudder turns right",
       [](InputFeed& in, bool on) { in.SetButton("xbox right bumper", on); },
       30,
       {{"Rudder Yaw Right", y, 0, -25}, {"Rudder Yaw Left", y, 0, 0}}},
      {"X: the weapons door opens",
       [](InputFeed& in, bool on) { in.SetButton("xbox x button", on); },
       40,
       {{"Left Weapons Door", x, 0, 80}, {"Right Weapons Door", x, 0, -80}}},
      {"D-pad down: the wheels fold away",
       [](InputFeed& in, bool on) { in.SetAxis("Dpad down button", on ? -1.0f : 0.0f); },
       60,
       {{"Nose Gear", z, 0, 85}, {"Left Main Gear", z, 0, 85}, {"Right Main Gear", z, 0, 85}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // Reloads the level for each row, so a door left open or wheels left folded by one control
    // can't shift the starting angles of the next.
    TearDown();
    SetUp();
    for (const Moved& p : c.parts)
      EXPECT_NEAR(Turn(Part(p.name), p.axis), p.before, 0.1f) << p.name;
    c.hold(input(), true);
    te.Frames(c.frames);
    // Parts that should stay still are listed too: with the left bumper held, Rudder Yaw Left must
    // reach 25 while Rudder Yaw Right still reads 0.
    for (const Moved& p : c.parts) EXPECT_NEAR(Turn(Part(p.name), p.axis), p.after, 0.1f) << p.name;
    // SetUp reloads the scene but doesn't rebuild te, which holds the input feed, so the control
    // is let go here.
    c.hold(input(), false);
  }
  EXPECT_TRUE(testing_support::Faults(te.log()).empty())
      << ::testing::PrintToString(te.log().Errors());
}

TEST_F(PlaneModel, TheCannonsComeOutWithTheWeaponsAndGoBackWhenStowed) {
  Transform* mount1 = plane->transform()->Find("VUDAZA CANNON ANIMATED/Cannon Mount");
  Transform* mount2 = plane->transform()->Find("VUDAZA CANNON ANIMATED (1)/Cannon Mount");
  ASSERT_TRUE(mount1 && mount2);
  // The mount's local height tells the state: 0.5 is stowed, 0 is fully out.
  EXPECT_NEAR(mount1->localPosition().y, 0.5f, 1e-4);  // stowed in the wing
  input().SetButton("xbox x button", true);
  te.Frames(40);
  EXPECT_NEAR(mount1->localPosition().y, 0.0f, 1e-4);
  EXPECT_NEAR(mount2->localPosition().y, 0.0f, 1e-4);
  input().SetButton("xbox x button", false);
  // The button has to be seen released before another press counts, since holding it doesn't
  // toggle again.
  te.Frames(2);
  // A second press stows them once the door's lock-out has run out.
  input().SetButton("xbox x button", true);
  // The stowing press must stay held until the lock-out ends, in the sixth frame after the first
  // press was last held. Two of those passed with the button up, so the door is told to close in
  // the fourth frame here. The rest is time for the door and cannons to travel; an early release
  // would leave the door open.
  te.Frames(50);
  input().SetButton("xbox x button", false);
  EXPECT_NEAR(mount1->localPosition().y, 0.5f, 1e-4);
  EXPECT_NEAR(Turn(Part("Left Weapons Door"), {1, 0, 0}), 0.0f, 0.1f);
}

TEST_F(PlaneModel, TheFlameBurnsWhileTheThrottleIsOpenAndTheFlapsComeUpAtSpeed) {
  engine::GameObject* flame = te.Object("Exhaust Flame");
  ASSERT_NE(flame, nullptr);
  EXPECT_FALSE(flame->activeSelf());
  EXPECT_NEAR(Turn(Part("Left Flap"), {0, 0, 1}), -30.0f, 0.1f);  // slow: flaps down
  input().SetButton("xbox y button", true);
  te.Frames(14);  // the exhaust level passes 1.3 in the 14th frame
  EXPECT_TRUE(flame->activeSelf());
  const float s0 = flame->transform()->localScale().y;
  te.Frames(3);
  EXPECT_NE(flame->transform()->localScale().y, s0);  // it flickers
  // Fast enough (speed at or past the stall speed): the flaps retract.
  te.Frames(240);
  EXPECT_NEAR(Turn(Part("Left Flap"), {0, 0, 1}), 0.0f, 0.1f);
  EXPECT_NEAR(Turn(Part("Right Flap"), {0, 0, 1}), 0.0f, 0.1f);
  input().SetButton("xbox y button", false);
  // The exhaust level falls by 0.2 a frame from about 2.0, so it reads 1.4 after three frames and
  // drops under the 1.3 threshold in the fourth. Ten frames leave a margin.
  te.Frames(10);
  EXPECT_FALSE(flame->activeSelf());
}

TEST(EnemyFighterModel, TheFighterPrefabHasAVisibleBody) {
  testing_support::TestEngine te;
  // The prefab is loaded as a scene of its own, so the meshes counted below are the fighter's,
  // with no level around it.
  ASSERT_TRUE(te->LoadSceneNow("assets/prefabs/flight/enemy_fighter.json"))
      << ::testing::PrintToString(te.log().Errors());
  int meshes = 0;
  for (engine::MeshRenderer* m : engine::FindObjectsOfType<engine::MeshRenderer>())
    meshes += m->isVisible();
  EXPECT_GE(meshes, 5);
  EXPECT_NE(te.Object("Fuselage"), nullptr);
  EXPECT_NE(te.Object("Wings"), nullptr);
}

}  // namespace

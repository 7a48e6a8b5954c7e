#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flight/VUDAZA_PLANE_SCRIPT.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/Physics.h"
#include "tests/support/TestEngine.h"

namespace {

using ironvale::VUDAZA_PLANE_SCRIPT;

constexpr const char* kScene = "tests/fixtures/flight/plane.json";
constexpr const char* kWheels = "VUDAZA PLANE WHEELS BOOL";
constexpr const char* kDoor = "VUDAZA PLANE WEAPONS DOOR BOOL";
constexpr const char* kCannon = "VUDAZA CANNON BOOL";
constexpr const char* kExhaust = "VUDAZA PLANE EXAUST BOOL";

class PlaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(te->LoadSceneNow(kScene)) << ::testing::PrintToString(te.log().Errors());
    plane = te.Object("VUDAZA PLANE");
    ASSERT_NE(plane, nullptr);
    ctl = plane->GetComponent<VUDAZA_PLANE_SCRIPT>();
    anim = plane->GetComponent<engine::Animator>();
    Frame();  // Start
  }
  void Frame(double dt = 1.0 / 60.0) { te.Frames(1, dt); }
  void Frames(int n, double dt = 1.0 / 60.0) { te.Frames(n, dt); }
  void Button(const std::string& name, bool held) { te->inputFeed().SetButton(name, held); }
  void Axis(const std::string& name, float v) { te->inputFeed().SetAxis(name, v); }
  engine::Animator* CannonAnim(const std::string& object) {
    return te.Object(object)->GetComponent<engine::Animator>();
  }

  testing_support::TestEngine te;
  engine::GameObject* plane = nullptr;
  VUDAZA_PLANE_SCRIPT* ctl = nullptr;
  engine::Animator* anim = nullptr;
};

TEST_F(PlaneTest, StartFindsTheRigTheCannonsAndTheirAnimators) {
  EXPECT_EQ(ctl->plane_camera_parent.get(), te.Object("vudaza plane main camera parent object"));
  EXPECT_EQ(ctl->vudazacannon1.get(), te.Object("VUDAZA CANNON ANIMATED"));
  EXPECT_EQ(ctl->vudazacannon2.get(), te.Object("VUDAZA CANNON ANIMATED (1)"));
  EXPECT_EQ(ctl->anim.get(), anim);
  EXPECT_EQ(ctl->vudazacannonanim1.get(), CannonAnim("VUDAZA CANNON ANIMATED"));
  // The second cannon has no animator of its own: its mount's is the nearest.
  EXPECT_EQ(ctl->vudazacannonanim2.get(), CannonAnim("Cannon Mount"));
  EXPECT_EQ(ctl->plane_audio.get(), plane->GetComponent<engine::AudioSource>());
  EXPECT_TRUE(te.log().Errors().empty());
}

TEST(PlaneStart, MissingSceneObjectsAreReportedAndTheFrameGoesOn) {
  testing_support::TestEngine te;
  ASSERT_TRUE(te->LoadSceneNow("tests/fixtures/flight/plane_no_rig.json"));
  te.Frames(5);
  auto errors = te.log().Errors();
  ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[2].find("vudaza plane main camera parent object"), std::string::npos);
  // Still flying on: the plane turns and moves without its rig and cannons.
  te->inputFeed().SetButton("xbox y button", true);
  te.Frames(120);
  EXPECT_LT(te.Object("VUDAZA PLANE")->transform()->position().x, 0.0f);
  EXPECT_EQ(te.log().Errors().size(), 3u);
}

TEST_F(PlaneTest, HoldingThrottleFromRestBuildsSpeedUntilFlyingAndCapsIt) {
  Button("xbox y button", true);
  const double dt = 0.05;
  int takeOff = 0;
  for (int f = 1; f <= 400; ++f) {
    const float before = ctl->forward_speed;
    const float x0 = plane->transform()->position().x;
    Frame(dt);
    // The acceleration grows by 0.001 per held frame until full speed.
    if (f <= 10) {
      EXPECT_NEAR(ctl->forward_constant, -0.001f * f, 1e-5f) << "frame " << f;
    }
    if (ctl->is_flying && takeOff == 0) {
      takeOff = f;
      EXPECT_GE(before, -0.08f);
      EXPECT_LT(ctl->forward_speed, -0.08f);
    }
    if (!ctl->is_flying) {
      EXPECT_GE(ctl->forward_speed, -0.08f) << "frame " << f;
    }
    EXPECT_LE(plane->transform()->position().x, x0);  // nose first along -x
    EXPECT_GE(ctl->forward_speed, -0.5f);
  }
  EXPECT_GT(takeOff, 1);
  EXPECT_FLOAT_EQ(ctl->forward_speed, -0.5f);
  EXPECT_TRUE(ctl->is_accelerating);
  EXPECT_TRUE(anim->GetBool("VUDAZA PLANE IF FLYING FAST"));
  // At full speed the held button no longer adds acceleration.
  const float c = ctl->forward_constant;
  Frame(dt);
  EXPECT_EQ(ctl->forward_constant, c);
}

TEST_F(PlaneTest, ReleasedThrottleWhileFlyingCreepsBackAndStopsAtTheFlyingMinimum) {
  Button("xbox y button", true);
  while (ctl->forward_speed > -0.2f) Frame(0.05);
  Button("xbox y button", false);
  Frame();
  EXPECT_EQ(ctl->forward_constant, 0.0f);
  EXPECT_FALSE(ctl->is_accelerating);
  const float s = ctl->forward_speed;
  Frame();
  EXPECT_NEAR(ctl->forward_speed - s, 0.0001f, 1e-6f);
  Frames(3000);
  // Held at -0.08 after each move, then the frame's creep of 0.0001.
  EXPECT_NEAR(ctl->forward_speed, -0.08f + 0.0001f, 1e-6f);
  const float x0 = plane->transform()->position().x;
  Frames(10);
  EXPECT_NEAR(plane->transform()->position().x - x0, 10 * (-0.08f + 0.0001f), 1e-3f);
  EXPECT_NEAR(ctl->forward_speed, -0.08f + 0.0001f, 1e-6f);
  EXPECT_TRUE(ctl->is_flying);
}

TEST_F(PlaneTest, BothBumpersYawRightAndSetBothYawParameters) {
  Button("xbox left bumper", true);
  Button("xbox right bumper", true);
  Frame();
  EXPECT_FLOAT_EQ(ctl->yaw_speed, 0.2f);
  EXPECT_TRUE(anim->GetBool("VUDAZA PLANE YAW LEFT BOOL"));
  EXPECT_TRUE(anim->GetBool("VUDAZA PLANE YAW RIGHT BOOL"));
  // The turn is applied at the start of the next frame.
  EXPECT_NEAR(plane->transform()->eulerAngles().y, 0.0f, 1e-4f);
  Frame();
  EXPECT_NEAR(plane->transform()->eulerAngles().y, 0.2f, 1e-3f);

  Button("xbox right bumper", false);
  Frame();
  EXPECT_FLOAT_EQ(ctl->yaw_speed, -0.2f);
  EXPECT_FALSE(anim->GetBool("VUDAZA PLANE YAW RIGHT BOOL"));
  Button("xbox left bumper", false);
  Frame();
  EXPECT_EQ(ctl->yaw_speed, 0.0f);
  EXPECT_FALSE(anim->GetBool("VUDAZA PLANE YAW LEFT BOOL"));
}

TEST_F(PlaneTest, StickTurnsByFixedAnglesPerFrameInThePlanesOwnFrame) {
  Axis("Horizontal", 1);
  Frame();
  EXPECT_FLOAT_EQ(ctl->roll_speed, 2.0f);
  Frames(5, 0.5);  // frame time does not matter: degrees per frame
  EXPECT_NEAR(plane->transform()->eulerAngles().x, 10.0f, 1e-3f);
}

// The animator hears of the stick only once more than 0.05 s have built up.
TEST_F(PlaneTest, AnimatorRefreshWaitsForMoreThanFiftyMilliseconds) {
  struct Case {
    double dt;  // binary fractions, so the sums are exact
    int framesWithoutWrite;
  };
  for (Case c : {Case{1.0 / 64, 3}, Case{1.0 / 32, 1}, Case{1.0 / 16, 0}}) {
    SCOPED_TRACE(c.dt);
    Axis("Vertical", 0);
    Frame(1.0 / 16);  // a refresh: the timer starts from 0
    ASSERT_EQ(ctl->gyrotiming, 0.0f);
    Axis("Vertical", 0.5f);
    for (int f = 0; f < c.framesWithoutWrite; ++f) {
      Frame(c.dt);
      EXPECT_EQ(anim->GetFloat("VUDAZA PLANE PITCH FLOAT"), 0.0f) << "frame " << f;
    }
    Frame(c.dt);
    EXPECT_FLOAT_EQ(anim->GetFloat("VUDAZA PLANE PITCH FLOAT"), 0.5f);
    EXPECT_EQ(ctl->gyrotiming, 0.0f);
  }
}

TEST_F(PlaneTest, ExhaustSwitchesOnAfterThirteenHeldFramesAndOffBelowTheThreshold) {
  Button("xbox y button", true);
  Frames(12);
  EXPECT_FALSE(anim->GetBool(kExhaust));
  Frame();
  EXPECT_TRUE(anim->GetBool(kExhaust));
  Frames(20);
  EXPECT_NEAR(ctl->exaustfloat, 2.0f, 0.05f);
  Button("xbox y button", false);
  Frames(3);  // 2.0 -> 1.4
  EXPECT_TRUE(anim->GetBool(kExhaust));
  Frame();  // -> 1.2
  EXPECT_FALSE(anim->GetBool(kExhaust));
  Frames(20);
  EXPECT_LE(ctl->exaustfloat, 0.1f + 1e-4f);
  EXPECT_GT(ctl->exaustfloat, -0.1f - 1e-4f);
}

// The lock-outs count frames, not seconds: the same frame counts at any frame rate.
class PlaneFrameRate : public PlaneTest, public ::testing::WithParamInterface<double> {};

TEST_P(PlaneFrameRate, StowedDoorClosesInTheSixthHeldFrameAfterTheLastRenewal) {
  const double dt = GetParam();
  Button("xbox x button", true);
  Frame(dt);  // the press deploys and opens the door in the same frame
  EXPECT_EQ(ctl->xbutton_current, 1);
  EXPECT_TRUE(anim->GetBool(kDoor));
  EXPECT_TRUE(CannonAnim("VUDAZA CANNON ANIMATED")->GetBool(kCannon));
  EXPECT_TRUE(CannonAnim("Cannon Mount")->GetBool(kCannon));
  Frames(3, dt);  // holding does not toggle again
  EXPECT_EQ(ctl->xbutton_current, 1);
  Button("xbox x button", false);
  Frame(dt);
  EXPECT_TRUE(ctl->xbutton_ready);

  // The release frame was the first after the last renewal (0.5, then 0.1 less
  // per frame); the stowing press, held, closes the door in the sixth.
  Button("xbox x button", true);
  for (int f = 2; f <= 5; ++f) {
    Frame(dt);
    EXPECT_EQ(ctl->xbutton_current, 0);
    EXPECT_TRUE(anim->GetBool(kDoor)) << "frame " << f;
  }
  Frame(dt);
  EXPECT_FALSE(anim->GetBool(kDoor));
  EXPECT_FALSE(CannonAnim("VUDAZA CANNON ANIMATED")->GetBool(kCannon));
  EXPECT_FALSE(CannonAnim("Cannon Mount")->GetBool(kCannon));
}

TEST_P(PlaneFrameRate, AStowingPressReleasedEarlyLeavesTheDoorOpen) {
  const double dt = GetParam();
  Button("xbox x button", true);
  Frame(dt);
  Button("xbox x button", false);
  Frame(dt);
  Button("xbox x button", true);
  Frame(dt);
  Button("xbox x button", false);
  Frames(20, dt);
  EXPECT_EQ(ctl->xbutton_current, 0);
  EXPECT_TRUE(anim->GetBool(kDoor));
}

TEST_P(PlaneFrameRate, WheelsToggleOncePerPushAfterReleaseAndLockOut) {
  const double dt = GetParam();
  Axis("Dpad down button", -1);
  Frame(dt);  // the first push retracts
  EXPECT_EQ(ctl->dpad_down_select, 1);
  EXPECT_TRUE(anim->HasParameter(kWheels));
  EXPECT_FALSE(anim->GetBool(kWheels));
  Frames(60, dt);  // held past the lock-out: still one toggle
  EXPECT_EQ(ctl->dpad_down_select, 1);
  Axis("Dpad down button", 0);
  Frame(dt);
  Axis("Dpad down button", -1);
  Frame(dt);  // released and pushed again: extends
  EXPECT_EQ(ctl->dpad_down_select, 0);
  EXPECT_TRUE(anim->GetBool(kWheels));
}

TEST_P(PlaneFrameRate, WheelsLockOutRunsFiftyFramesWhateverTheFrameTime) {
  const double dt = GetParam();
  Axis("Dpad down button", -1);
  Frame(dt);
  Axis("Dpad down button", 0);
  Frames(10, dt);
  Axis("Dpad down button", -1);
  Frame(dt);  // inside the lock-out: ignored
  EXPECT_EQ(ctl->dpad_down_select, 1);
  Axis("Dpad down button", 0);
  Frames(38, dt);  // 49 frames since the toggle: 1 - 49 * 0.02 left
  EXPECT_FALSE(ctl->dpad_down_ready);
  Frames(2, dt);
  EXPECT_TRUE(ctl->dpad_down_ready);
  Axis("Dpad down button", -1);
  Frame(dt);
  EXPECT_EQ(ctl->dpad_down_select, 0);
  EXPECT_TRUE(anim->GetBool(kWheels));
}

INSTANTIATE_TEST_SUITE_P(Rates, PlaneFrameRate, ::testing::Values(0.01, 0.1));

TEST_F(PlaneTest, WheelsIgnoreAPadThatNeverReadsExactlyMinusOne) {
  Axis("Dpad down button", -0.99f);
  Frames(10);
  EXPECT_EQ(ctl->dpad_down_select, 0);
  EXPECT_FALSE(anim->HasParameter(kWheels));
}

TEST_F(PlaneTest, CameraRigFollowsThePlaneWithASpringBackLookOffset) {
  Axis("Horizontal", 0.5f);
  Frames(20);
  Axis("Horizontal", 0);
  Button("xbox right bumper", true);
  Frames(30);
  Axis("Horizontal right stick", 1);
  Frame();
  engine::Transform* rig = te.Object("vudaza plane main camera parent object")->transform();
  engine::Transform* t = plane->transform();
  const engine::Vector3 pe = t->eulerAngles();
  EXPECT_NEAR(engine::Vector3::Distance(rig->position(), t->position()), 0.0f, 1e-4f);
  // Yaw plus 179 degrees at full deflection (compare through the rotation it makes).
  const engine::Quaternion expected = engine::Quaternion::Euler(pe.x, pe.y + 179, pe.z);
  EXPECT_LT(engine::Quaternion::Angle(rig->rotation(), expected), 0.05f);
  EXPECT_NEAR(ctl->right_stick_horizontal, pe.y + 179, 1e-3f);

  Axis("Horizontal right stick", 0);
  Axis("Vertical right stick", 0.5f);
  Frame();
  const engine::Vector3 pe2 = t->eulerAngles();
  EXPECT_LT(engine::Quaternion::Angle(rig->rotation(),
                                      engine::Quaternion::Euler(pe2.x, pe2.y, pe2.z + 89.5f)),
            0.05f);
  Axis("Vertical right stick", 0);
  Frame();
  EXPECT_LT(engine::Quaternion::Angle(rig->rotation(), t->rotation()), 0.05f);
}

TEST_F(PlaneTest, EngineSoundStartsAtPitchTwoAndRisesWhileAcceleratingInFlight) {
  auto* sound = plane->GetComponent<engine::AudioSource>();
  Frame();
  EXPECT_FLOAT_EQ(sound->pitch, 2.0f);
  EXPECT_FLOAT_EQ(sound->volume, 0.2f);
  Button("xbox y button", true);
  Frames(600);
  EXPECT_NEAR(sound->pitch, 3.1f, 0.02f);
  Button("xbox y button", false);
  Frames(600);
  EXPECT_NEAR(sound->pitch, 2.5f, 0.02f);
}

TEST_F(PlaneTest, AnyCollisionPutsThePlaneBackAtTheStartPose) {
  Button("xbox y button", true);
  Axis("Horizontal", 1);
  Frames(120);
  ASSERT_TRUE(ctl->is_flying);
  Axis("Horizontal", 0);
  Frame();  // no turn left over for the next frame
  ctl->exaustfloat = 1.7f;
  ctl->xbutton_current = 1;
  const float accel = ctl->forward_constant;
  ASSERT_LT(accel, 0.0f);

  plane->transform()->SetPosition({0, 100, 290});  // into the tower
  const double dt = 0.03;                          // at least one physics step
  Frame(dt);
  // Reset in the physics step; the frame's own move then starts from rest with
  // the kept acceleration.
  const float step = accel * static_cast<float>(dt);
  EXPECT_FLOAT_EQ(ctl->forward_speed, step);
  EXPECT_FALSE(ctl->is_flying);
  const engine::Vector3 p = plane->transform()->position();
  EXPECT_NEAR(p.x, 203 + step, 1e-4f);
  EXPECT_FLOAT_EQ(p.y, 55);
  EXPECT_FLOAT_EQ(p.z, 180);
  EXPECT_LT(
      engine::Quaternion::Angle(plane->transform()->rotation(), engine::Quaternion::identity()),
      1e-3f);
  EXPECT_FLOAT_EQ(ctl->forward_constant, accel - 0.001f);
  EXPECT_EQ(ctl->xbutton_current, 1);
  EXPECT_GT(ctl->exaustfloat, 1.7f);
  EXPECT_FALSE(plane->GetComponent<engine::Rigidbody>()->isKinematic);

  // Away from the tower nothing more happens; the held throttle builds speed again.
  Frames(200);
  EXPECT_TRUE(ctl->is_flying);
  EXPECT_LT(plane->transform()->position().x, 150.0f);
}

}  // namespace

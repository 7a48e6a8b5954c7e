// A part posed from an animator parameter: the value's range onto the two poses,
// the kinds of parameter, smoothing, switching an object on and off, and the
// error lines when the animator or the target is missing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorPose.h"
#include "tests/support/TestEngine.h"

using engine::Animator;
using engine::AnimatorPose;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using testing_support::TestEngine;

namespace {

// Writes a parameter in Update, as the game's controllers do.
class DoorSwitch : public engine::Component {
 public:
  // Must be set before the first frame, since Update uses it without a null check.
  Animator* animator = nullptr;
  void Update() override { animator->SetBool("Door", true); }
};

// Builds a plane carrying an Animator and, as its child, a part carrying the pose. The pose's own
// animator field is left unset, so most tests read the parameter from the Animator on the parent.
class AnimatorPoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plane = GameObject::Create("Plane");
    animator = plane->AddComponent<Animator>();
    part = GameObject::Create("Elevator", plane->transform());
    // A rest position and rotation other than zero show whether the pose is added to the rest
    // placement or replaces it.
    part->transform()->SetLocalPosition({3, 0, 0});
    part->transform()->SetLocalRotation(rest);
    pose = part->AddComponent<AnimatorPose>();
    pose->parameter = "Pitch";
    pose->from = -1;
    pose->to = 1;
    pose->positionAt1 = {0, -1, 0};
    pose->eulerAt0 = {0, 0, 20};
    pose->eulerAt1 = {0, 0, -20};
  }
  // The turn the pose adds to the rest rotation, about z, in degrees.
  float TurnZ() const {
    // Taking the rest rotation off from the left leaves just the turn made after it. For a pure z
    // turn by angle a, that quaternion is (0, 0, sin(a/2), cos(a/2)), so twice atan2(z, w) gives a
    // back.
    const Quaternion d = rest.Inverse() * part->transform()->localRotation();
    return 2.0f * std::atan2(d.z, d.w) * engine::Mathf::Rad2Deg;
  }
  TestEngine te;
  const Quaternion rest = Quaternion::Euler(0, 90, 0);
  GameObject* plane = nullptr;
  Animator* animator = nullptr;
  GameObject* part = nullptr;
  AnimatorPose* pose = nullptr;
};

TEST_F(AnimatorPoseTest, AFloatMapsItsRangeOntoTheTwoPosesAroundTheRestPose) {
  struct Case {
    float value;
    float blend;
  };
  // The range -1 to 1 gives blend = (value + 1) / 2, held to 0..1: 0.5 gives 0.75, while 3 and -5
  // lie outside and stop at the ends.
  const Case cases[] = {{-1, 0}, {0, 0.5f}, {0.5f, 0.75f}, {1, 1}, {3, 1}, {-5, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.value);
    animator->SetFloat("Pitch", k.value);
    te.Frames(1);
    EXPECT_NEAR(pose->blend(), k.blend, 1e-5);
    const Vector3 p = part->transform()->localPosition();
    EXPECT_NEAR(p.x, 3.0f, 1e-5);
    EXPECT_NEAR(p.y, -k.blend, 1e-5);
    // The turn runs from 20 degrees to -20, so a blend of 0.75 gives 20 - 30 = -10 degrees.
    EXPECT_NEAR(TurnZ(), 20.0f - 40.0f * k.blend, 0.01f);
  }
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(AnimatorPoseTest, BoolsTriggersAndIntegersReadAsNumbersAndAnUnwrittenOneAsTheDefault) {
  pose->parameter = "Door";
  pose->from = 0;
  pose->to = 1;
  struct Case {
    const char* what;
    std::function<void()> write;
    float blend;
  };
  // The order matters: the first case needs "Door" still unwritten, and each later one overwrites
  // the value left by the case before.
  const Case cases[] = {
      {"unwritten, default 1", [] {}, 1},
      {"bool true", [&] { animator->SetBool("Door", true); }, 1},
      {"bool false", [&] { animator->SetBool("Door", false); }, 0},
      {"trigger set", [&] { animator->SetTrigger("Door"); }, 1},
      {"trigger reset", [&] { animator->ResetTrigger("Door"); }, 0},
      {"int 1", [&] { animator->SetInteger("Door", 1); }, 1},
  };
  // A default of 1 cannot be mistaken for the zero that an unknown parameter reads as.
  pose->defaultValue = 1;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.write();
    te.Frames(1);
    EXPECT_FLOAT_EQ(pose->blend(), k.blend);
  }
  // An integer over a range of its own.
  pose->to = 4;
  // 2 on the range 0 to 4 is halfway.
  animator->SetInteger("Door", 2);
  te.Frames(1);
  EXPECT_FLOAT_EQ(pose->blend(), 0.5f);
}

TEST_F(AnimatorPoseTest, PosesInTheFrameTheGameWritesTheParameter) {
  pose->parameter = "Door";
  pose->from = 0;
  pose->to = 1;
  // The switch is added after the pose, yet one frame must be enough: a pose worked out before
  // this Update had run would miss the write.
  plane->AddComponent<DoorSwitch>()->animator = animator;
  te.Frames(1);
  EXPECT_FLOAT_EQ(pose->blend(), 1.0f);
  EXPECT_NEAR(part->transform()->localPosition().y, -1.0f, 1e-5);
}

TEST_F(AnimatorPoseTest, SmoothingFollowsAtItsRateInGameTime) {
  pose->parameter = "Door";
  pose->from = 0;
  pose->to = 1;
  pose->smoothing = 2;  // a whole swing in half a second
  animator->SetBool("Door", false);
  te.Frames(1, 0.125);
  EXPECT_FLOAT_EQ(pose->blend(), 0.0f);  // the first pose is taken at once
  animator->SetBool("Door", true);
  // A rate of 2 per second over 0.125 s moves the blend by 0.25 a frame. The second 1.0 shows that
  // it stops at the end instead of running past it.
  for (float expected : {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}) {
    te.Frames(1, 0.125);
    EXPECT_NEAR(pose->blend(), expected, 1e-5);
  }
  animator->SetBool("Door", false);
  engine::Time::SetTimeScale(0);
  // Four frames make 0.5 s of real time, enough for a whole swing back to 0 if the smoothing used
  // the real clock.
  te.Frames(4, 0.125);
  EXPECT_FLOAT_EQ(pose->blend(), 1.0f);  // frozen game time holds the part
  engine::Time::SetTimeScale(1);
  te.Frames(1, 0.125);
  EXPECT_NEAR(pose->blend(), 0.75f, 1e-5);
}

TEST_F(AnimatorPoseTest, AnAnimatorGivenByReferenceIsTheOneRead) {
  GameObject* cannon = GameObject::Create("Cannon");
  Animator* own = cannon->AddComponent<Animator>();
  pose->animator = own;
  // The two animators hold opposite ends of the range, so a blend of 0 can come just from the one
  // given by reference; the parent's would give 1.
  animator->SetFloat("Pitch", 1);
  own->SetFloat("Pitch", -1);
  te.Frames(1);
  EXPECT_FLOAT_EQ(pose->blend(), 0.0f);
}

TEST_F(AnimatorPoseTest, SwitchesItsTargetOnWhileTheValueIsAtLeastHalf) {
  GameObject* flame = GameObject::Create("Flame", part->transform());
  // The pose stays on the part and acts on the flame below it, so switching the flame off leaves
  // the pose's own object running.
  pose->target = flame->transform();
  pose->parameter = "Exhaust";
  pose->from = 0;
  pose->to = 2;
  pose->activeWhenTrue = true;
  pose->positionAt1 = {};
  pose->eulerAt0 = {};
  pose->eulerAt1 = {};
  struct Case {
    float value;
    bool on;
  };
  // The threshold applies to the blend and not to the raw value: on the range 0 to 2, a value of 1
  // is blend 0.5 and switches on, while 0.9 is 0.45 and switches off.
  for (const Case& k : {Case{0, false}, Case{1, true}, Case{0.9f, false}, Case{2, true}}) {
    SCOPED_TRACE(k.value);
    animator->SetFloat("Exhaust", k.value);
    te.Frames(1);
    EXPECT_EQ(flame->activeSelf(), k.on);
  }
  EXPECT_NEAR(part->transform()->localPosition().x, 3.0f, 1e-6);  // no pose: nothing written
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(AnimatorPoseTest, EachMissingPieceIsOneErrorLineAndThePartStaysPut) {
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    const char* error;
  };
  const Case cases[] = {
      {"no animator anywhere",
       [&] {
         pose->animator.reset();
         // With the component gone from the plane, the search upwards from the part finds nothing.
         engine::DestroyImmediate(animator);
       },
       "Elevator: AnimatorPose finds no Animator on its object or a parent"},
      {"the given animator destroyed",
       [&] {
         GameObject* other = GameObject::Create("Other");
         // A reference that was given and then died has its own message; the pose does not fall
         // back to the plane's Animator, which is still there.
         pose->animator = other->AddComponent<Animator>();
         engine::DestroyImmediate(other);
       },
       "Elevator: AnimatorPose has lost its Animator"},
      {"the target destroyed",
       [&] {
         GameObject* flap = GameObject::Create("Flap", part->transform());
         pose->target = flap->transform();
         engine::DestroyImmediate(flap);
       },
       "Elevator: AnimatorPose has lost its target"},
      {"no parameter name", [&] { pose->parameter.clear(); },
       "Elevator: AnimatorPose has no parameter name"},
      {"switching its own object", [&] { pose->activeWhenTrue = true; },
       "Elevator: AnimatorPose would switch its own object off: put it on a parent of the target"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The engine and its log live through the whole loop, so the log is cleared and the plane
    // built afresh; otherwise one case's error and broken objects would carry over into the next.
    TearDown();
    te.log().Clear();
    engine::DestroyImmediate(plane);
    SetUp();
    // A pitch of 1 would move a working part to y = -1, so y = 0 below shows that nothing was
    // written.
    animator->SetFloat("Pitch", 1);
    k.breakIt();
    // Five frames with one expected line: the error is reported once, not once a frame.
    te.Frames(5);
    EXPECT_EQ(te.log().Errors(), std::vector<std::string>{k.error});
    EXPECT_NEAR(part->transform()->localPosition().y, 0.0f, 1e-6);
    EXPECT_TRUE(part->activeSelf());
  }
}

}  // namespace

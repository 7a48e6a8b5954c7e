// Clips with curves: sampling between keys, wrap modes, cross-fade blending of
// the posed children, and the scene-file form of the curves.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/media/Animation.h"
#include "tests/media/ClipBuilders.h"
#include "tests/support/TestEngine.h"

using engine::AnimationClip;
using engine::ClipCurve;
using engine::CurveProperty;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::WrapMode;
using testing_support::Clip;
using testing_support::Curve;
using testing_support::TestEngine;

namespace {

// Degrees between two rotations.
float AngleBetween(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }

// Time 1.0 is halfway from key 0.5 to key 1.5, so half of (10, -2, 4) is expected; 2.25 is three
// quarters of the way back to zero, leaving a quarter, (2.5, -0.5, 1). Times before the first key
// or after the last give that key's value.
TEST(ClipCurve, SamplesLinearlyBetweenKeysAndHoldsTheEnds) {
  const ClipCurve c = Curve("", CurveProperty::LocalPosition,
                            {{0.5f, {0, 0, 0}}, {1.5f, {10, -2, 4}}, {2.5f, {0, 0, 0}}});
  struct Case {
    float time;
    Vector3 expected;
  };
  const Case cases[] = {{0.0f, {0, 0, 0}},   {0.5f, {0, 0, 0}},         {1.0f, {5, -1, 2}},
                        {1.5f, {10, -2, 4}}, {2.25f, {2.5f, -0.5f, 1}}, {2.5f, {0, 0, 0}},
                        {9.0f, {0, 0, 0}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.time);
    const Vector3 v = c.Sample(k.time);
    EXPECT_NEAR(v.x, k.expected.x, 1e-5);
    EXPECT_NEAR(v.y, k.expected.y, 1e-5);
    EXPECT_NEAR(v.z, k.expected.z, 1e-5);
  }
  // Two keys at one time: a step.
  const ClipCurve step =
      Curve("", CurveProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {0, 0, 0}}, {1, {5, 0, 0}}});
  // Just before the step the curve still lies between two equal keys at 0. At exactly 1.0 the
  // later of the two keys with that time wins.
  EXPECT_FLOAT_EQ(step.Sample(0.99f).x, 0.0f);
  EXPECT_FLOAT_EQ(step.Sample(1.0f).x, 5.0f);
}

// The clip is 2 s long. Loop takes the remainder and keeps it positive: 2.5 gives 0.5, -0.5 gives
// 1.5, and exactly 2.0 is already the start again. PingPong runs back after the end and repeats
// every 4 s, so 2.5 gives 1.5 and 4.5 gives 0.5. Once, Default and ClampForever clamp to the range
// 0 to 2.
TEST(ClipCurve, WrapModesPlaceTheStateTimeInTheClip) {
  struct Case {
    WrapMode mode;
    float time;
    float expected;
  };
  const Case cases[] = {
      {WrapMode::Loop, 0.5f, 0.5f},     {WrapMode::Loop, 2.5f, 0.5f},
      {WrapMode::Loop, 2.0f, 0.0f},     {WrapMode::Loop, -0.5f, 1.5f},
      {WrapMode::PingPong, 1.5f, 1.5f}, {WrapMode::PingPong, 2.5f, 1.5f},
      {WrapMode::PingPong, 4.5f, 0.5f}, {WrapMode::Once, 3.0f, 2.0f},
      {WrapMode::Default, -1.0f, 0.0f}, {WrapMode::ClampForever, 7.0f, 2.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(k.mode) << " at " << k.time);
    EXPECT_NEAR(engine::WrapClipTime(k.time, 2.0f, k.mode), k.expected, 1e-5);
  }
  EXPECT_EQ(engine::WrapClipTime(3.0f, 0.0f, WrapMode::Loop), 0.0f);  // no length, no division
}

// A root object carrying the Animation, with one child that curves reach by the path "Arm". The
// engine is a member, so it exists before SetUp creates the objects.
class ClipPosing : public ::testing::Test {
 protected:
  void SetUp() override {
    rig = GameObject::Create("Rig");
    arm = GameObject::Create("Arm", rig->transform())->transform();
    anim = rig->AddComponent<engine::Animation>();
  }
  TestEngine te;
  GameObject* rig = nullptr;
  engine::Transform* arm = nullptr;
  engine::Animation* anim = nullptr;
};

TEST_F(ClipPosing, APlayingClipPosesTheChildAtItsWrappedTime) {
  struct Case {
    WrapMode mode;
    int frames;  // of 0.25 s, on a clip of 1 s from y 0 to y 10
    float y;
    bool playing;
  };
  // Five frames are 1.25 s: Loop wraps to 0.25 and y 2.5, while PingPong has turned back to 0.75
  // and y 7.5. Once stops playing as soon as it reaches its length, at frame 4, whereas
  // ClampForever holds the same last pose and still counts as playing.
  const Case cases[] = {
      {WrapMode::Loop, 2, 5.0f, true},
      {WrapMode::Loop, 5, 2.5f, true},
      {WrapMode::PingPong, 5, 7.5f, true},
      {WrapMode::PingPong, 7, 2.5f, true},
      {WrapMode::ClampForever, 6, 10.0f, true},
      {WrapMode::Once, 3, 7.5f, true},
      // A clip that plays once ends on its last pose, and the pose stays.
      {WrapMode::Once, 4, 10.0f, false},
      {WrapMode::Once, 6, 10.0f, false},
      {WrapMode::Default, 6, 10.0f, false},
  };
  int n = 0;
  for (const Case& k : cases) {
    // The cases share one Animation and one arm, so each adds a clip under a new name, and Play
    // must take over from whatever the previous case left.
    const std::string name = "Lift" + std::to_string(n++);
    SCOPED_TRACE(name);
    anim->AddClip(
        Clip(name, 1.0f, k.mode,
             {Curve("Arm", CurveProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {0, 10, 0}}})}));
    ASSERT_TRUE(anim->Play(name));
    te.Frames(k.frames, 0.25);
    EXPECT_NEAR(arm->localPosition().y, k.y, 1e-4);
    EXPECT_EQ(anim->IsPlaying(name), k.playing);
  }
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(ClipPosing, ACrossFadeBlendsByWeightAndLeavesWhatOnlyTheOldClipMovedAtRest) {
  // Position and scale start away from their defaults, so an animation that reset an untouched
  // property to its default would be caught by the scale check at the end.
  arm->SetLocalPosition({1, 1, 1});
  arm->SetLocalScale({2, 2, 2});
  const Quaternion rest = arm->localRotation();
  // A curve with a single key is constant, so the expected values depend on the blend weights and
  // not on the clip time.
  anim->AddClip(Clip("Up", 1, WrapMode::Loop,
                     {Curve("Arm", CurveProperty::LocalPosition, {{0, {0, 4, 0}}}),
                      Curve("Arm", CurveProperty::LocalEulerAngles, {{0, {40, 0, 0}}})}));
  anim->AddClip(Clip("Down", 1, WrapMode::Loop,
                     {Curve("Arm", CurveProperty::LocalPosition, {{0, {0, 2, 0}}})}));
  anim->Play("Up");
  te.Frames(1, 0.125);
  EXPECT_NEAR(arm->localPosition().y, 4.0f, 1e-5);
  EXPECT_NEAR(AngleBetween(arm->localRotation(), Quaternion::Euler(40, 0, 0)), 0.0f, 0.05f);

  anim->CrossFade("Down", 0.5f);
  te.Frames(2, 0.125);  // half way: weights 0.5 and 0.5
  ASSERT_NEAR(anim->State("Up")->weight, 0.5f, 1e-5);
  // 0.5 * 4 from "Up" plus 0.5 * 2 from "Down" makes 3.
  EXPECT_NEAR(arm->localPosition().y, 3.0f, 1e-4);
  // "Down" does not turn the arm: its half holds the rest rotation.
  EXPECT_NEAR(AngleBetween(arm->localRotation(), Quaternion::Euler(20, 0, 0)), 0.0f, 0.05f);

  // Four frames of 0.125 s complete the 0.5 s fade. "Up" has stopped, and the rotation that it
  // alone animated is back at rest instead of staying at 40 degrees.
  te.Frames(2, 0.125);
  EXPECT_FALSE(anim->IsPlaying("Up"));
  EXPECT_NEAR(arm->localPosition().y, 2.0f, 1e-5);
  EXPECT_NEAR(AngleBetween(arm->localRotation(), rest), 0.0f, 0.05f);
  EXPECT_FLOAT_EQ(arm->localScale().x, 2.0f);  // nothing animates the scale
}

// A clip without curves has no pose of its own, not even the rest pose. It must not overwrite what
// the game sets, nor pull the arm away from a pose that an earlier clip left.
TEST_F(ClipPosing, ClipsWithoutCurvesLeaveTheChildrenAlone) {
  AnimationClip wave;
  wave.name = "Wave";
  wave.wrapMode = WrapMode::Loop;
  anim->AddClip(wave);
  arm->SetLocalPosition({1, 2, 3});
  anim->Play("Wave");
  te.Frames(3, 0.1);
  arm->SetLocalPosition({4, 5, 6});  // the game moves it while the clip plays
  te.Frames(3, 0.1);
  EXPECT_FLOAT_EQ(arm->localPosition().y, 5.0f);
  EXPECT_TRUE(anim->IsPlaying("Wave"));

  // After a clip with curves ended on its last pose, one without keeps that pose.
  anim->AddClip(
      Clip("Raise", 0.5f, WrapMode::Once,
           {Curve("Arm", CurveProperty::LocalPosition, {{0, {0, 0, 0}}, {0.5f, {0, 9, 0}}})}));
  anim->Play("Raise");
  // 0.6 s of frames runs past the 0.5 s clip, so it has ended on its last key, y 9.
  te.Frames(6, 0.1);
  EXPECT_FALSE(anim->IsPlaying("Raise"));
  EXPECT_FLOAT_EQ(arm->localPosition().y, 9.0f);
  anim->Play("Wave");
  te.Frames(3, 0.1);
  EXPECT_FLOAT_EQ(arm->localPosition().y, 9.0f);

  // Fading into it holds the pose of the clip fading out, to the end.
  anim->AddClip(Clip("Hold", 1, WrapMode::Loop,
                     {Curve("Arm", CurveProperty::LocalPosition, {{0, {0, 7, 0}}})}));
  anim->Play("Hold");
  te.Frames(1, 0.1);
  anim->CrossFade("Wave", 0.5f);
  // Eight frames of 0.1 s go beyond the 0.5 s fade. Every frame is checked because a blend towards
  // rest would show as a drop from 7 during the fade. This differs from fading into a clip that
  // has curves for other properties, where the missing property does return to rest.
  for (int f = 0; f < 8; ++f) {
    te.Frames(1, 0.1);
    EXPECT_NEAR(arm->localPosition().y, 7.0f, 1e-5) << "frame " << f;
  }
  EXPECT_FALSE(anim->IsPlaying("Hold"));
}

TEST_F(ClipPosing, AMissingChildIsOneErrorLineAndTheOtherCurvesStillPose) {
  // The curve with the missing child comes first, so the other two pose only if the failure does
  // not end the loop over the curves.
  anim->AddClip(Clip("Reach", 1, WrapMode::Loop,
                     {Curve("Ghost", CurveProperty::LocalPosition, {{0, {0, 1, 0}}}),
                      Curve("Arm", CurveProperty::LocalScale, {{0, {3, 3, 3}}}),
                      Curve("", CurveProperty::LocalPosition, {{0, {0, 0, 7}}})}));
  anim->Play("Reach");
  te.Frames(5, 0.1);
  EXPECT_FLOAT_EQ(arm->localScale().y, 3.0f);
  EXPECT_FLOAT_EQ(rig->transform()->localPosition().z, 7.0f);  // "" is the object itself
  // Five frames have played, yet the whole log must equal this one line: the missing child is not
  // reported again on each frame.
  EXPECT_EQ(te.log().Errors(),
            std::vector<std::string>{"Rig: Animation clip \"Reach\" has no child \"Ghost\""});
}

TEST(ClipFile, CurvesReadFromASceneFileAndWriteBack) {
  TestEngine te;
  // The second curve leaves out "path", which reads as the empty path, the animated object itself.
  const engine::Json j = engine::Json::parse(R"({"name": "Run", "length": 0.8, "wrapMode": "Loop",
      "curves": [{"path": "Body/Left Hip", "property": "localEulerAngles",
                  "keys": [[0, [30, 0, 0]], [0.4, [-30, 0, 0]], [0.8, [30, 0, 0]]]},
                 {"property": "localScale", "keys": [[0, [1, 1, 1]]]}]})");
  AnimationClip clip;
  engine::FieldTraits<AnimationClip>::FromJson(j, clip, nullptr);
  EXPECT_EQ(clip.name, "Run");
  EXPECT_EQ(clip.wrapMode, WrapMode::Loop);
  ASSERT_EQ(clip.curves.size(), 2u);
  EXPECT_EQ(clip.curves[0].path, "Body/Left Hip");
  EXPECT_EQ(clip.curves[0].property, CurveProperty::LocalEulerAngles);
  ASSERT_EQ(clip.curves[0].keys.size(), 3u);
  EXPECT_FLOAT_EQ(clip.curves[0].keys[1].time, 0.4f);
  EXPECT_FLOAT_EQ(clip.curves[0].keys[1].value.x, -30.0f);
  EXPECT_EQ(clip.curves[1].path, "");

  AnimationClip again;
  // Writing the clip out and reading it back must give equal curves, including the one whose path
  // was left out.
  engine::FieldTraits<AnimationClip>::FromJson(engine::FieldTraits<AnimationClip>::ToJson(clip),
                                               again, nullptr);
  EXPECT_EQ(again.curves, clip.curves);

  // The forms without curves read as before.
  AnimationClip bare;
  // A plain string names the clip by its asset path; the folder and the extension are dropped,
  // leaving "Idle".
  engine::FieldTraits<AnimationClip>::FromJson("@anims/Idle.anim", bare, nullptr);
  EXPECT_EQ(bare.name, "Idle");
  EXPECT_TRUE(bare.curves.empty());
  engine::FieldTraits<AnimationClip>::FromJson(engine::Json::parse(R"({"name": "Idle"})"), bare,
                                               nullptr);
  EXPECT_TRUE(bare.curves.empty());
}

// Every entry must be refused with an error that says where the fault lies. Indexes count from 0:
// in the case with unordered times the first curve is valid, so the message names curve 1, and its
// second key, 0.2 after 0.5, is key 1.
TEST(ClipFile, BadCurvesAreRefusedWithTheCurveAndKeyNamed) {
  TestEngine te;
  struct Case {
    const char* curves;
    const char* message;  // part of the error
  };
  // The largest float is about 3.4e38. 1e39 and 3.5e38 both parse as doubles, so the range check
  // has to come before the conversion to float.
  const Case cases[] = {
      {R"({})", "expected an array of curves"},
      {R"([{"property": "localRotation", "keys": [[0, [0, 0, 0]]]}])",
       "curve 0: unknown property \"localRotation\""},
      {R"([{"keys": [[0, [0, 0, 0]]]}])", "curve 0: a curve needs a \"property\""},
      {R"([{"property": "localPosition"}])", "curve 0: a curve needs at least one key"},
      {R"([{"property": "localPosition", "keys": []}])", "curve 0: a curve needs at least one key"},
      {R"([{"property": "localScale", "keys": [[0, [1, 1, 1]]]},
           {"property": "localScale", "keys": [[0.5, [1, 1, 1]], [0.2, [1, 1, 1]]]}])",
       "curve 1: key 1: time 0.2 comes before the previous key's"},
      {R"([{"property": "localScale", "keys": [[-1, [1, 1, 1]]]}])",
       "curve 0: key 0: a key's time must be 0 or more"},
      // Past a float's range: refused like a plain float field, never infinity.
      {R"([{"property": "localScale", "keys": [[1e39, [1, 1, 1]]]}])",
       "curve 0: key 0: a key's time must be 0 or more and in a float's range, found 1e+39"},
      {R"([{"property": "localScale", "keys": [[0, [3.5e38, 1, 1]]]}])",
       "curve 0: key 0: expected [x, y, z] of finite numbers in range, found an array "
       "[3.5e+38,1,1]"},
      {R"([{"property": "localScale", "keys": [[0, [1, 1]]]}])", "curve 0: key 0: expected"},
      {R"([{"property": "localScale", "keys": [{"time": 0}]}])",
       "curve 0: key 0: expected a key [time, [x, y, z]]"},
      {R"([{"property": "localScale", "keys": [[0, [1, 1, 1]]], "speed": 2}])",
       "curve 0: unknown field \"speed\" of a curve"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.curves);
    engine::Json j = engine::Json::object();
    j["name"] = "Run";
    j["curves"] = engine::Json::parse(k.curves);
    AnimationClip clip;
    try {
      engine::FieldTraits<AnimationClip>::FromJson(j, clip, nullptr);
      // Reached only when the reader returns without throwing, so silently accepting a bad curve
      // fails the test.
      ADD_FAILURE() << "accepted";
    } catch (const engine::FieldError& e) {
      // Matches a part of the text, so the error may carry more context around the message; the
      // full text is printed on a mismatch.
      EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace

// A pose posed for the eye only (cullingType BasedOnRenderers) is held back
// headless and written on Sample(): what is then written is exactly what posing
// every frame gives, through cross-fades, clips ending, stops and clips without
// curves. A collider below the object keeps it posed every frame. Reading or
// writing a posed transform (or the world placement of anything below one) writes
// the held pose first, so what is read is always what posing every frame gives.
#include <gtest/gtest.h>

#include <functional>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/media/Animation.h"
#include "platform/physics/Physics.h"
#include "tests/media/ClipBuilders.h"
#include "tests/support/TestEngine.h"

using engine::Animation;
using engine::AnimationClip;
using engine::AnimationCullingType;
using engine::ClipCurve;
using engine::CurveProperty;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using engine::WrapMode;
using testing_support::Clip;
using testing_support::Curve;
using testing_support::TestEngine;

namespace {

struct Rig {
  GameObject* root = nullptr;
  Transform* hip = nullptr;
  Transform* leg = nullptr;
  Animation* anim = nullptr;
};

Rig MakeRig(const char* name, AnimationCullingType culling) {
  Rig r;
  r.root = GameObject::Create(name);
  r.hip = GameObject::Create("Hip", r.root->transform())->transform();
  r.leg = GameObject::Create("Leg", r.hip)->transform();
  r.leg->SetLocalPosition({0, -0.4f, 0});
  r.anim = r.root->AddComponent<Animation>();
  r.anim->cullingType = culling;
  r.anim->AddClip(
      Clip("Run", 0.8f, WrapMode::Loop,
           {Curve("Hip", CurveProperty::LocalEulerAngles,
                  {{0, {35, 0, 0}}, {0.4f, {-35, 0, 0}}, {0.8f, {35, 0, 0}}}),
            Curve("", CurveProperty::LocalPosition,
                  {{0, {0, 0, 0}}, {0.2f, {0, 0.05f, 0}}, {0.4f, {0, 0, 0}}}),
            Curve("Hip/Leg", CurveProperty::LocalScale, {{0, {1, 1, 1}}, {0.4f, {1, 1.2f, 1}}})}));
  r.anim->AddClip(Clip("Idle", 2.4f, WrapMode::Loop,
                       {Curve("Hip", CurveProperty::LocalEulerAngles,
                              {{0, {0, 0, -3}}, {1.2f, {0, 0, -5}}, {2.4f, {0, 0, -3}}})}));
  r.anim->AddClip(Clip("Kick", 0.3f, WrapMode::Once,
                       {Curve("Hip/Leg", CurveProperty::LocalPosition,
                              {{0, {0, -0.4f, 0}}, {0.3f, {0, -0.2f, 0.3f}}})}));
  AnimationClip still;  // poses nothing
  still.name = "Still";
  still.wrapMode = WrapMode::Loop;
  r.anim->AddClip(still);
  return r;
}

void ExpectSamePose(const Rig& a, const Rig& b) {
  for (auto [x, y] : {std::pair{a.root->transform(), b.root->transform()}, std::pair{a.hip, b.hip},
                      std::pair{a.leg, b.leg}}) {
    SCOPED_TRACE(x->name());
    EXPECT_EQ(x->localPosition(), y->localPosition());
    EXPECT_EQ(x->localScale(), y->localScale());
    const auto p = x->localRotation(), q = y->localRotation();
    EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z && p.w == q.w);
  }
}

TEST(AnimationCulling, AHeldPoseIsWrittenOnSampleExactlyAsPosingEveryFrame) {
  TestEngine te;
  Rig eager = MakeRig("Eager", AnimationCullingType::AlwaysAnimate);
  Rig held = MakeRig("Held", AnimationCullingType::BasedOnRenderers);
  // The same calls on both, then a few frames, then a look at the held one.
  const std::vector<std::function<void(Animation&)>> steps = {
      [](Animation& a) { a.Play("Run"); },
      [](Animation&) {},
      [](Animation& a) { a.CrossFade("Idle", 0.25f); },
      [](Animation& a) { a.CrossFade("Run", 0.25f); },
      [](Animation& a) { a["Run"]->speed = 1.7f; },
      [](Animation& a) { a.PlayQueued("Kick", engine::QueueMode::PlayNow); },
      [](Animation& a) { a.CrossFade("Still", 0.2f); },  // fading into no curves
      [](Animation& a) { a.Play("Run"); },
      [](Animation& a) { a.Stop(); },  // nothing plays: the last pose stays
      [](Animation& a) { a.Play("Idle"); },
      [](Animation& a) { a.Play("Still"); },
  };
  int n = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE("step " + std::to_string(n++));
    step(*eager.anim);
    step(*held.anim);
    te.Frames(9);
    held.anim->Sample();
    EXPECT_FALSE(held.anim->posePending());
    ExpectSamePose(eager, held);
  }
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST(AnimationCulling, HeadlessAPoseForTheEyeWaitsUntilAskedOrDisabled) {
  TestEngine te;
  Rig r = MakeRig("Held", AnimationCullingType::BasedOnRenderers);
  r.anim->Play("Run");
  te.Frames(1);  // the first pose binds the curves and is written at once
  const engine::Quaternion first = r.hip->localRotation();
  te.Frames(5);
  EXPECT_TRUE(r.anim->posePending());  // not written while nothing asks
  r.anim->Sample();
  EXPECT_FALSE(r.anim->posePending());
  EXPECT_NE(r.hip->localRotation().x, first.x);

  te.Frames(3);
  EXPECT_TRUE(r.anim->posePending());
  r.anim->SetEnabled(false);
  EXPECT_FALSE(r.anim->posePending());  // a disabled animation leaves its pose written
}

// Each read on the held rig, every frame, against the same on a rig posed every
// frame: the read itself writes the pose.
struct PoseRead {
  const char* name;
  std::function<std::vector<float>(const Rig&)> read;
};

std::vector<float> Floats(const Vector3& v) { return {v.x, v.y, v.z}; }
std::vector<float> Floats(const engine::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

class PoseOnRead : public ::testing::TestWithParam<PoseRead> {};

TEST_P(PoseOnRead, ReadsSeeThePoseOfEveryFrame) {
  TestEngine te;
  Rig eager = MakeRig("Eager", AnimationCullingType::AlwaysAnimate);
  Rig held = MakeRig("Held", AnimationCullingType::BasedOnRenderers);
  for (Rig* r : {&eager, &held}) r->anim->Play("Run");
  for (int f = 0; f < 40; ++f) {
    if (f == 15)
      for (Rig* r : {&eager, &held}) r->anim->CrossFade("Idle", 0.25f);
    te.Frames(1);
    if (f % 3 == 2) continue;  // some frames read nothing: those stay held
    const std::vector<float> want = GetParam().read(eager), got = GetParam().read(held);
    ASSERT_EQ(got, want) << "frame " << f;
    EXPECT_FALSE(held.anim->posePending()) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reads, PoseOnRead,
    ::testing::Values(
        PoseRead{"HipLocalRotation", [](const Rig& r) { return Floats(r.hip->localRotation()); }},
        PoseRead{"HipEulerAngles", [](const Rig& r) { return Floats(r.hip->localEulerAngles()); }},
        PoseRead{"LegLocalScale", [](const Rig& r) { return Floats(r.leg->localScale()); }},
        PoseRead{"LegWorldPosition", [](const Rig& r) { return Floats(r.leg->position()); }},
        PoseRead{"LegWorldRotation", [](const Rig& r) { return Floats(r.leg->rotation()); }},
        PoseRead{"LegPointToWorld",
                 [](const Rig& r) {
                   return Floats(r.leg->TransformPoint({0, -1, 0}));
                 }},
        PoseRead{"RootLocalPosition",
                 [](const Rig& r) { return Floats(r.root->transform()->localPosition()); }}),
    [](const ::testing::TestParamInfo<PoseRead>& info) { return std::string(info.param.name); });

TEST(AnimationCulling, AWriteToAHeldTransformComesAfterThePose) {
  TestEngine te;
  Rig r = MakeRig("Held", AnimationCullingType::BasedOnRenderers);
  r.anim->Play("Run");
  te.Frames(4);
  ASSERT_TRUE(r.anim->posePending());
  const engine::Quaternion set = engine::Quaternion::Euler({0, 90, 0});
  r.hip->SetLocalRotation(set);  // the held pose is written first, then this
  EXPECT_FALSE(r.anim->posePending());
  r.anim->Sample();
  const auto q = r.hip->localRotation(), want = set.Normalized();
  EXPECT_TRUE(q.x == want.x && q.y == want.y && q.z == want.z && q.w == want.w);
}

TEST(AnimationHistory, KeepsTheLastCallsAndSkipsACrossFadeThatChangesNothing) {
  TestEngine te;
  Rig r = MakeRig("Calls", AnimationCullingType::AlwaysAnimate);
  r.anim->Play("Run");
  te.Frames(1);
  r.anim->CrossFade("Run", 0.3f);  // already playing alone at full weight
  ASSERT_EQ(r.anim->history().size(), 1u);
  EXPECT_EQ(r.anim->history().back().op, "play");
  r.anim->CrossFade("Idle", 0.3f);
  r.anim->CrossFade("Idle", 0.3f);  // mid-fade: recorded, as it restarts the fade
  EXPECT_EQ(r.anim->history().size(), 3u);
  te.Frames(30);
  r.anim->CrossFade("Idle", 0.3f);  // the fade is over
  EXPECT_EQ(r.anim->history().size(), 3u);
  EXPECT_TRUE(r.anim->IsPlaying("Idle"));
  EXPECT_FALSE(r.anim->IsPlaying("Run"));

  for (int i = 0; i < 40; ++i) r.anim->PlayQueued(i % 2 ? "Run" : "Kick");
  const auto& h = r.anim->history();
  ASSERT_EQ(h.size(), Animation::kHistoryLength);
  EXPECT_EQ(h.front().clip, "Kick");  // call 8 of the 40, the oldest kept
  EXPECT_EQ(h.back().clip, "Run");
  size_t n = 0;
  for (const engine::AnimationCall& c : h) {
    EXPECT_EQ(c.op, "queue");
    EXPECT_EQ(c.clip, n++ % 2 ? "Run" : "Kick");
  }
  EXPECT_EQ(n, Animation::kHistoryLength);
}

TEST(AnimationCulling, WhatAColliderHangsOnIsPosedEveryFrame) {
  TestEngine te;
  Rig r = MakeRig("Hit", AnimationCullingType::BasedOnRenderers);
  r.leg->gameObject()->AddComponent<engine::BoxCollider>();
  Rig eager = MakeRig("Eager", AnimationCullingType::AlwaysAnimate);
  r.anim->Play("Run");
  eager.anim->Play("Run");
  for (int f = 0; f < 20; ++f) {
    te.Frames(1);
    ASSERT_FALSE(r.anim->posePending()) << "frame " << f;
    ExpectSamePose(eager, r);
  }
}

}  // namespace

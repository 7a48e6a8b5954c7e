// A pose posed for the eye only (cullingType BasedOnRenderers) is held back
// headless and written on Sample(): what is then written is exactly what posing
// every frame gives, through cross-fades, clips ending, stops and clips without
// curves. A collider below the object keeps it posed every frame.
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
  EXPECT_TRUE(r.anim->posePending());
  EXPECT_EQ(r.hip->localRotation().x, first.x);  // not written while nothing asks
  r.anim->Sample();
  EXPECT_NE(r.hip->localRotation().x, first.x);

  te.Frames(3);
  EXPECT_TRUE(r.anim->posePending());
  r.anim->SetEnabled(false);
  EXPECT_FALSE(r.anim->posePending());  // a disabled animation leaves its pose written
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

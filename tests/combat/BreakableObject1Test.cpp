// The breakable target: when damage breaks it, the kill it reports, its effects
// (burst, pitched sound, hidden mesh, colliders off) and the routine that swaps it
// for its shattered replacement.
#include <gtest/gtest.h>

#include "combat/BreakableObject1.h"
#include "platform/Registry.h"
#include "platform/media/AudioSource.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/ParticleSystem.h"
#include "platform/packages/sniper/Bullet.h"
#include "platform/physics/Physics.h"
#include "tests/combat/CombatTestUtil.h"

using ironvale::BreakableObject1;

namespace {

// SetUp loads the scene anew for each test, so a target broken in one test is whole in the next.
// Damage goes in as a message, and the outcome is read from the kill count, the target's
// components and the shattered copies found by name.
class BreakableObject1Test : public combat_test::CombatTest {
 protected:
  void SetUp() override {
    Load("breakables.json");
    StartTracker();
  }
  // Gives null when the object or the component is missing. The tests use the result unchecked, so
  // the names they pass must exist in the scene file.
  BreakableObject1* Target(const std::string& name) {
    engine::GameObject* go = Obj(name);
    return go ? go->GetComponent<BreakableObject1>() : nullptr;
  }
  // Damage the way a bullet delivers it: to the hit collider's object and upwards.
  void Shoot(const std::string& objectName, float damage) {
    // The message starts at the named object and climbs, so hitting the child "Neck" damages the
    // bottle above it.
    engine::SendMessageUpwards(*Obj(objectName), "ApplyDamage", engine::OpArg{damage});
  }
  // Chosen around the 0.1 s removal delay: two frames (0.08 s) fall short of it and the third
  // (0.12 s) passes it.
  double dt = 0.04;
};

TEST_F(BreakableObject1Test, FieldsInDeclarationOrderWithTheStoredGuardTrueByDefault) {
  const engine::TypeInfo* info = engine::Registry::Get().FindType("BreakableObject1");
  ASSERT_NE(info, nullptr);
  std::vector<std::string> names;
  for (const engine::FieldInfo* f : info->AllFields()) names.push_back(f->name);
  // The comparison covers names and order, so adding, renaming or moving a field of the component
  // fails here.
  EXPECT_EQ(names, (std::vector<std::string>{"hitPoints", "breakParticles", "Replacements",
                                             "broken", "myTransform"}));
  EXPECT_FALSE(info->FindField("myTransform")->sceneSettable);
  BreakableObject1 fresh;
  EXPECT_FLOAT_EQ(fresh.hitPoints, 10.0f);
  // Damage breaks a target only while this is false, so one that keeps the default cannot break.
  // That is why the probes below clear it by hand.
  EXPECT_TRUE(fresh.broken);
  EXPECT_EQ(Target("Bottle")->myTransform.get(), Obj("Bottle"));
}

TEST_F(BreakableObject1Test, TenHitPointsBreakOnDamageTenNotNine) {
  BreakableObject1* bottle = Target("Bottle");
  Shoot("Neck", 9.0f);
  EXPECT_FLOAT_EQ(bottle->hitPoints, 1.0f);
  EXPECT_FALSE(bottle->broken);
  EXPECT_EQ(Kills(), 0);
  EXPECT_TRUE(Obj("Bottle")->GetComponent<engine::MeshRenderer>()->enabled());

  Shoot("Neck", 1.0f);  // 0 is not above 0
  EXPECT_TRUE(bottle->broken);
  EXPECT_EQ(Kills(), 1);
}

TEST_F(BreakableObject1Test, BreakingHidesTheMeshSwitchesCollidersOffBurstsAndPlaysTheSound) {
  engine::GameObject* go = Obj("Bottle");
  Shoot("Neck", 10.0f);
  EXPECT_FALSE(go->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_FALSE(go->GetComponent<engine::BoxCollider>()->enabled());
  // The child collider the bullet hit is not the target's box collider: it stays.
  EXPECT_TRUE(Obj("Neck")->GetComponent<engine::SphereCollider>()->enabled());
  auto* burst = Obj("BottleBurst")->GetComponent<engine::ParticleSystem>();
  EXPECT_EQ(burst->burstCount(), 1);
  EXPECT_EQ(burst->emittedCount(), 12);  // rate 12.5, halves to even
  auto* sound = go->GetComponent<engine::AudioSource>();
  ASSERT_FALSE(sound->history().empty());
  EXPECT_EQ(sound->history().back().mode, "play");
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(BreakableObject1Test, BurstIsTheEmissionRateRoundedHalfToEven) {
  struct Case {
    float rate;
    long particles;
  };
  // The halves tell the rounding rules apart: rounding half up would turn 0.5 into 1 and 2.5 into
  // 3, where 0 and 2 are expected.
  const Case cases[] = {{0.4f, 0}, {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {7.6f, 8}};
  for (const Case& c : cases) {
    engine::GameObject* go = engine::GameObject::Create("Probe");
    auto* burst = go->AddComponent<engine::ParticleSystem>();
    burst->playOnAwake = false;
    // The system must be idle before the hit, so that emittedCount() holds the burst and nothing
    // from ordinary play.
    burst->Stop();
    burst->emission.rateOverTime = c.rate;
    auto* target = go->AddComponent<BreakableObject1>();
    target->broken = false;
    target->breakParticles = burst;
    // The probe was given no mesh, collider or sound, so the break has to get as far as the burst
    // without them.
    target->ApplyDamage(10.0f);
    EXPECT_EQ(burst->emittedCount(), c.particles) << "rate " << c.rate;
    engine::DestroyImmediate(go);
  }
}

TEST_F(BreakableObject1Test, FurtherDamageAfterBreakingLowersHitPointsButReportsNoSecondKill) {
  BreakableObject1* bottle = Target("Bottle");
  Shoot("Bottle", 12.0f);
  EXPECT_EQ(Kills(), 1);
  Shoot("Bottle", 5.0f);
  Shoot("Neck", 5.0f);
  // 10 - 12 - 5 - 5 = -12: hit points are not clamped at zero, and the guard alone stops a second
  // break.
  EXPECT_FLOAT_EQ(bottle->hitPoints, -12.0f);
  EXPECT_EQ(Kills(), 1);
  EXPECT_EQ(Obj("BottleBurst")->GetComponent<engine::ParticleSystem>()->burstCount(), 1);
}

TEST_F(BreakableObject1Test, StoredBrokenTrueNeverBreaksThoughHitPointsFall) {
  BreakableObject1* glass = Target("Glass");
  for (int i = 0; i < 3; ++i) Shoot("Glass", 10.0f);
  EXPECT_FLOAT_EQ(glass->hitPoints, -20.0f);
  EXPECT_EQ(Kills(), 0);
  EXPECT_TRUE(Obj("Glass")->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_TRUE(Obj("Glass")->GetComponent<engine::BoxCollider>()->enabled());
  // 0.4 s is well past the removal delay, so a break that had merely been put off would show up
  // below.
  te.Frames(10, dt);
  EXPECT_FALSE(Gone("Glass"));
  EXPECT_TRUE(Gone("Shattered"));
}

TEST_F(BreakableObject1Test, RemovedATenthOfASecondLaterWithASecondReplacementInThatFrame) {
  Shoot("Neck", 10.0f);
  // The routine spawns a copy, waits a tenth of a second, then removes the target and loops. Its
  // first pass runs inside the damage call, so a copy exists before any frame has run.
  ASSERT_EQ(AllNamed("Shattered").size(), 1u);  // the first pass spawns at once

  te.Frames(2, dt);  // 0.08 s
  EXPECT_FALSE(Gone("Bottle"));
  EXPECT_EQ(AllNamed("Shattered").size(), 1u);

  te.Frames(1, dt);  // 0.12 s: removed, and the loop ran once more in that frame
  EXPECT_TRUE(Gone("Bottle"));
  std::vector<engine::GameObject*> copies = AllNamed("Shattered");
  ASSERT_EQ(copies.size(), 2u);
  // Both copies must have the same placement, so the bottle's transform still has to be usable in
  // the pass that runs in the frame of its removal.
  for (engine::GameObject* copy : copies) {
    EXPECT_NEAR(copy->transform()->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(copy->transform()->position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(copy->transform()->position().z, 3.0f, 1e-5f);
    EXPECT_NEAR(copy->transform()->eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(copy->transform()->localScale(), engine::Vector3(2, 3, 2));
    EXPECT_EQ(copy->GetComponentsInChildren<engine::Transform>().size(), 3u);
  }

  // The replacements stay in the level; nothing more is spawned.
  te.Frames(20, dt);
  // The loop ended with the bottle, so a further 0.8 s adds no third copy.
  EXPECT_EQ(AllNamed("Shattered").size(), 2u);
  EXPECT_EQ(Kills(), 1);
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

// Here the routine takes its other way out: once the burst has finished, it removes the first
// three Replacements entries instead of the target, which stays in the scene with its mesh and
// collider off.
TEST_F(BreakableObject1Test, FinishedBurstRemovesReplacementsZeroToTwoAndLeavesTheTargetHidden) {
  Shoot("Jar", 10.0f);
  // The spawned copy stays; the three listed objects are removed at the end of the frame.
  te.Frames(1, dt);
  EXPECT_EQ(AllNamed("JarPieces").size(), 1u);
  // The count alone cannot tell the copy from the listed original. The position can, as the
  // survivor is not at x 0.
  EXPECT_NE(AllNamed("JarPieces").front()->transform()->position().x, 0.0f);
  EXPECT_TRUE(Gone("JarLid"));
  EXPECT_TRUE(Gone("JarLabel"));

  te.Frames(10, dt);
  engine::GameObject* jar = Obj("Jar");
  ASSERT_NE(jar, nullptr);
  EXPECT_FALSE(jar->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_FALSE(jar->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_EQ(AllNamed("JarPieces").size(), 1u);
  EXPECT_EQ(Kills(), 1);
}

TEST_F(BreakableObject1Test, FinishedBurstWithFewerThanThreeReplacementsLogsOneErrorAndEnds) {
  Shoot("Vase", 10.0f);
  te.Frames(10, dt);
  // Ten frames with a single error show that the routine stops after reporting and does not try
  // again each frame.
  EXPECT_EQ(te.log().Errors().size(), 1u);
  EXPECT_TRUE(te.log().HasPrefix("Vase: BreakableObject1 needs three Replacements"));
  EXPECT_FALSE(Gone("Vase"));
  EXPECT_EQ(AllNamed("VasePieces").size(), 2u);  // the original and the one copy
  EXPECT_EQ(Kills(), 1);
}

TEST_F(BreakableObject1Test, FinishedBurstKeepsSharedPrefabTemplatesForTheOtherTargets) {
  Shoot("Cup", 10.0f);
  te.Frames(1, dt);
  EXPECT_EQ(AllNamed("Shattered").size(), 1u);
  // The bottle names the same prefab: it still shatters into copies of it.
  Shoot("Bottle", 10.0f);
  te.Frames(5, dt);
  // One copy from the cup, one from the bottle's first pass and one more from the pass at its
  // removal, 0.12 s after the hit.
  EXPECT_EQ(AllNamed("Shattered").size(), 3u);
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(BreakableObject1Test, PitchFollowsTheTimeScale) {
  struct Case {
    float scale;
    float low, high;
  };
  // The pitch lies between 0.95 and 1 times the time scale, so a scale of 0.5 gives 0.475 to 0.5.
  const Case cases[] = {{1.0f, 0.95f, 1.0f}, {0.5f, 0.475f, 0.5f}, {0.2f, 0.19f, 0.2f}};
  for (const Case& c : cases) {
    engine::Time::SetTimeScale(c.scale);
    // The pitch varies within its range from break to break, so each scale is tried on 25 new
    // probes.
    for (int i = 0; i < 25; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Probe");
      auto* sound = go->AddComponent<engine::AudioSource>();
      sound->clip.path = "assets/sounds/glass_break.wav";
      sound->clip.name = "glass_break";
      auto* target = go->AddComponent<BreakableObject1>();
      target->broken = false;
      target->ApplyDamage(10.0f);
      EXPECT_GE(sound->pitch, c.low) << "scale " << c.scale;
      EXPECT_LE(sound->pitch, c.high) << "scale " << c.scale;
      ASSERT_FALSE(sound->history().empty());
      EXPECT_EQ(sound->history().back().mode, "play");
      engine::DestroyImmediate(go);
    }
  }
}

TEST_F(BreakableObject1Test, WithoutATrackerTheBreakLogsOneErrorAndStillShatters) {
  // The kill report is the step that needs the tracker. Its failure must cost one log line and not
  // stop the routine, which still makes both copies and removes the bottle.
  ironvale::ObjectiveHandler::instance = nullptr;
  Shoot("Bottle", 10.0f);
  EXPECT_EQ(te.log().Errors().size(), 1u);
  te.Frames(3, dt);
  EXPECT_TRUE(Gone("Bottle"));
  EXPECT_EQ(AllNamed("Shattered").size(), 2u);
}

}  // namespace

namespace {

// A bottle carrying the game's counting receiver as well as the breakable part,
// hit by one of the kit's bullets: the receiver's hit step and the break each
// report a kill.
class BreakableObject1WithReceiverTest : public BreakableObject1Test {
 protected:
  // Moving the gun picks the target: x 20 lines it up with Pair and x 23 with Pair2. The bullet
  // component is fired directly, so no rifle or fire rate is involved.
  void ShootFrom(const engine::Vector3& at) {
    engine::GameObject* gun = Obj("Gun");
    gun->transform()->SetPosition(at);
    ASSERT_TRUE(gun->GetComponent<engine::sniper::Bullet>()->Shoot());
  }
};

TEST_F(BreakableObject1WithReceiverTest, BreakingHitReportsTwoKillsWhileTheLatchIsArmed) {
  // The count of two depends on this: with the latch closed the receiver would add nothing and the
  // break alone would report.
  ASSERT_TRUE(ironvale::AS_BulletHiter::chek);
  ShootFrom({20, 1, -5});
  EXPECT_EQ(Kills(), 2);
  EXPECT_TRUE(Target("Pair")->broken);
  EXPECT_EQ(te.log().Count("Its Hit "), 1);
  EXPECT_FALSE(ironvale::AS_BulletHiter::chek);

  // Within the re-arm time the next bottle's receiver counts nothing; its break does.
  te.Frames(5, dt);
  // Just 0.2 s have passed since the first hit, so the latch is still closed and the total goes
  // from 2 to 3, not 4.
  ShootFrom({23, 1, -5});
  EXPECT_TRUE(Target("Pair2")->broken);
  EXPECT_EQ(Kills(), 3);
  EXPECT_EQ(te.log().Count("Its Hit "), 1);
}

}  // namespace

// The game's bullet-hit receivers, hit by the kit's bullets: a counted hit logs
// "Its Hit ", reports one kill and leaves a decal; hits within the latch's 3 s are
// ignored until the tracker re-arms it; the check step re-arms after a second; the
// hit sounds; and the body and head receivers' damage multipliers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/AS_BodyHiter.h"
#include "combat/AS_BulletHiter.h"
#include "combat/AS_SurfaceHiter.h"
#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/packages/SniperKit.h"
#include "platform/physics/Physics.h"
#include "state/GlobalScripts.h"
#include "tests/support/TestEngine.h"

using engine::GameObject;
using engine::Vector3;
using ironvale::AS_BodyHiter;
using ironvale::AS_BulletHiter;
using ironvale::AS_HeadHiter;
using ironvale::AS_SurfaceHiter;
using ironvale::ObjectiveHandler;
using testing_support::TestEngine;

namespace {

// Each test gets a fresh engine holding a tracker, a decal template and a rifle at the origin that
// fires along +z. Target() puts a receiver in the line of fire and Shoot() fires at it; the effect
// is then read from the log, the tracker's Enemies count and the objects in the scene.
class HitReceivers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The latch is static and outlives the engine of a single test. If an earlier shot had left it
    // false, the first hit here would be ignored.
    AS_BulletHiter::chek = true;
    // A tracker whose only objective is to kill five.
    GameObject* t = GameObject::Create("Tracker");
    tracker = t->AddComponent<ObjectiveHandler>();
    ironvale::Objective kill;
    kill.type = ironvale::ObjectiveTypes::Kill;
    // Five entries stand for five kills, so one counted hit reads Enemies 4 and a second reads 3.
    kill.AsociatedObjects.resize(5);
    tracker->AllObjectives = {ironvale::Level{{kill}}};
    decal = GameObject::Create("Decal");
    decal->SetActive(false);

    GameObject* body = GameObject::Create("Shooter");
    GameObject* cam = GameObject::Create("Cam", body->transform());
    cam->AddComponent<engine::Camera>();
    gun = GameObject::Create("Rifle", cam->transform())->AddComponent<engine::sniper::Gun>();
    gun->fireMode = engine::sniper::GunFireMode::SemiAutomatic;
    gun->fireRate = 0.0f;
    gun->damage = 10;
    te.Frames(1);
    tracker->InitObjeiveMech();
  }
  void TearDown() override {
    AS_BulletHiter::chek = true;
    ironvale::GlobalScripts::CurrLevelIndex = 0;
  }

  // The parent is set before the receiver is added, because the receiver picks its default
  // RootObject as it wakes. The decal fields are filled in afterwards, which is early enough since
  // they matter at the first hit.
  template <class R = AS_BulletHiter>
  R* Target(const std::string& name, Vector3 pos, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->transform()->SetPosition(pos);
    go->AddComponent<engine::BoxCollider>();
    R* r = go->AddComponent<R>();
    r->DecayFX = decal;
    r->DecayDuration = 2.0f;
    return r;
  }
  // Spawned decals share the template's name, so the template is excluded by address. Objects
  // already marked for destruction may still be in the scene's list and are not counted.
  int Decals() {
    int n = 0;
    for (auto& go : te->activeScene().objects())
      if (go->name() == "Decal" && go.get() != decal && !go->destroyPending()) ++n;
    return n;
  }
  int Named(const std::string& name) {
    int n = 0;
    for (auto& go : te->activeScene().objects())
      if (go->name() == name && !go->destroyPending()) ++n;
    return n;
  }
  // A failed ASSERT here leaves this helper, not the calling test. The hit is resolved before
  // Fire() returns, so tests can check its result without running a frame.
  void Shoot() { ASSERT_TRUE(gun->Fire()); }

  // Declared before the pointers below, which refer to objects in its scene and own nothing.
  TestEngine te;
  ObjectiveHandler* tracker = nullptr;
  GameObject* decal = nullptr;
  engine::sniper::Gun* gun = nullptr;
};

TEST_F(HitReceivers, ACountedHitLogsReportsOneKillAndLeavesADecalAlongTheShot) {
  Target("Can", {0, 0, 10});
  Shoot();
  EXPECT_EQ(te.log().Count("Its Hit "), 1);
  EXPECT_FALSE(AS_BulletHiter::chek);
  EXPECT_EQ(tracker->Enemies, 4);
  ASSERT_EQ(Decals(), 1);
  GameObject* d = nullptr;
  for (auto& go : te->activeScene().objects())
    if (go->name() == "Decal" && go.get() != decal) d = go.get();
  // The collider is one unit deep and centred at z 10, so the shot meets its near face at 9.5.
  EXPECT_NEAR(d->transform()->position().z, 9.5f, 1e-3f);
  // Pointed along the shot, tipped down by a fifth of world up.
  Vector3 f = d->transform()->forward();
  // The length of (0, -0.2, 1) is about 1.02, which gives y -0.196 and z 0.981.
  Vector3 want = Vector3{0, -0.2f, 1}.normalized();
  EXPECT_NEAR(f.y, want.y, 1e-4f);
  EXPECT_NEAR(f.z, want.z, 1e-4f);
  // At 60 frames a second this is 2.17 s, just past the 2 s that Target() sets.
  te.Frames(130);  // the decal lasts DecayDuration
  EXPECT_EQ(Decals(), 0);
}

TEST_F(HitReceivers, HitsOnAnyReceiverWithinThreeSecondsAreIgnoredUntilTheTrackerReArms) {
  // With the usual 2 s the first decal would be gone by the count at 2.5 s, and a count of one
  // could no longer show that the later shots left none.
  Target("Can", {0, 0, 10})->DecayDuration = 10;
  Target("Far", {0, 0, 30});
  Shoot();
  te.Frames(60);  // 1 s
  Shoot();
  te.Frames(90);  // 2.5 s
  Shoot();
  EXPECT_EQ(te.log().Count("Its Hit "), 1);
  EXPECT_EQ(tracker->Enemies, 4);
  EXPECT_EQ(Decals(), 1);

  // 60 + 90 + 40 frames make 3.17 s since the counted hit. The ignored shots in between must not
  // restart the wait.
  te.Frames(40);  // past 3 s: re-armed by the tracker
  EXPECT_TRUE(AS_BulletHiter::chek);
  Shoot();
  EXPECT_EQ(te.log().Count("Its Hit "), 2);
  EXPECT_EQ(tracker->Enemies, 3);
}

TEST_F(HitReceivers, CheckReArmsTheLatchOneSecondAfterSetcheck) {
  AS_BulletHiter* r = Target("Can", {0, 0, 10});
  AS_BulletHiter::chek = false;
  r->Setcheck();
  // 50 frames are 0.83 s and the next 12 bring it to 1.03 s. That is far short of the tracker's 3
  // s, so the re-arm seen here is the receiver's own.
  te.Frames(50);
  EXPECT_FALSE(AS_BulletHiter::chek);
  te.Frames(12);
  EXPECT_TRUE(AS_BulletHiter::chek);
  EXPECT_TRUE(te.log().Has("Check= true"));
}

TEST_F(HitReceivers, TheRootObjectDefaultsToTheRootOfTheHierarchy) {
  GameObject* root = GameObject::Create("Soldier");
  GameObject* chest = GameObject::Create("Chest", root->transform());
  // The receiver sits two levels down, so a default that took the direct parent would give Chest
  // and fail.
  AS_BulletHiter* r = Target("Heart", {0, 0, 10}, chest);
  EXPECT_EQ(r->RootObject.get(), root);
  GameObject* other = GameObject::Create("Other");
  GameObject* set = GameObject::Create("Preset", root->transform());
  set->SetActive(false);  // not awake yet: the editor's value is kept
  auto* preset = set->AddComponent<AS_BulletHiter>();
  preset->RootObject = other;
  set->SetActive(true);
  EXPECT_EQ(preset->RootObject.get(), other);
}

TEST_F(HitReceivers, ASurfaceHitPlaysOneOfItsSoundsAtThePointForThreeSeconds) {
  AS_SurfaceHiter* r = Target<AS_SurfaceHiter>("Wall", {0, 0, 10});
  engine::AudioClip a, b;
  a.path = "sounds/a.wav";
  a.name = "a";
  b.path = "sounds/b.wav";
  b.name = "b";
  r->Sounds = {a, b};
  Shoot();
  te.Frames(1);
  GameObject* sound = nullptr;
  for (auto& go : te->activeScene().objects())
    if (go->name() == "SoundHit") sound = go.get();
  ASSERT_NE(sound, nullptr);
  EXPECT_NEAR(sound->transform()->position().z, 9.5f, 1e-3f);
  auto* source = sound->GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->history().size(), 1u);
  EXPECT_TRUE(source->history()[0].clip == "a" || source->history()[0].clip == "b")
      << source->history()[0].clip;
  // With the frame above this makes 186 frames, or 3.1 s.
  te.Frames(185);
  EXPECT_EQ(Named("SoundHit"), 0);
}

TEST_F(HitReceivers, BodyAndHeadHitsCostTheCharacterDamageTimesTheirMultiplierOnce) {
  struct Case {
    const char* part;
    float multiplier;
    bool head;
    float left;
  } cases[] = {{"Body", 1.0f, false, 90}, {"Body", 2.0f, false, 80}, {"Head", 3.0f, true, 70}};
  for (const Case& c : cases) {
    GameObject* soldier = GameObject::Create("Soldier");
    auto* dm = soldier->AddComponent<engine::sniper::CharacterDamageManager>();
    AS_BodyHiter* r = c.head ? Target<AS_HeadHiter>(c.part, {0, 0, 10}, soldier)
                             : Target<AS_BodyHiter>(c.part, {0, 0, 10}, soldier);
    // The head receiver keeps its own default, so the next check proves that it is 3.
    if (!c.head) r->DamageMultiplier = c.multiplier;
    EXPECT_FLOAT_EQ(r->DamageMultiplier, c.multiplier);
    te.Frames(1);
    Shoot();
    EXPECT_FLOAT_EQ(dm->hitPoints, c.left) << c.part << " x" << c.multiplier;
    // Removed at once, so that the next soldier's collider at the same spot is the one the bullet
    // meets.
    engine::DestroyImmediate(soldier);
  }
  // A character whose manager the bullet's message does not reach takes it all here.
  GameObject* soldier = GameObject::Create("Soldier");
  auto* dm = soldier->AddComponent<engine::sniper::CharacterDamageManager>();
  // This receiver has no parent, so a message sent upwards from it cannot reach the soldier.
  // RootObject is the one link between them, and 100 - 10 * 2 = 80 shows that the receiver passes
  // the damage on itself.
  AS_BodyHiter* r = Target<AS_BodyHiter>("Ragdoll", {0, 0, 10});
  r->RootObject = soldier;
  r->DamageMultiplier = 2;
  Shoot();
  EXPECT_FLOAT_EQ(dm->hitPoints, 80.0f);
}

}  // namespace

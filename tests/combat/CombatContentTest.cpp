// The combat content: the ScriptedFiring scene runs its sequence to the scene
// change, and the reusable prefabs under assets/prefabs/combat load and work as
// their notes say (one kit bullet, one kill, shards that clear away).
#include <gtest/gtest.h>

#include "combat/BreakableObject1.h"
#include "combat/PlayerFiring.h"
#include "level/Objectives.h"
#include "platform/media/Animator.h"
#include "platform/packages/sniper/Bullet.h"
#include "tests/combat/CombatTestUtil.h"

using ironvale::BreakableObject1;
using ironvale::PlayerFiring;

namespace {

// Runs the game's own combat content instead of the fixtures: one test steps a scripted scene up
// to its fourth shot and over the scene change, one loads six prefab files, and one fires a bullet
// at each breakable prefab. SetUp loads the build list first, because the scripted scene is
// addressed by build index. Kills are read as the drop in the tracker's Enemies since
// StartTracker, so that call has to come before the shot.
class CombatContentTest : public combat_test::CombatTest {
 protected:
  CombatContentTest() : CombatTest(engine::EngineConfig{}) {}  // the game's own content
  void SetUp() override { ASSERT_TRUE(te->LoadBuildList()); }
  // A quarter second is exact in binary, so repeated steps add up without rounding: 42 of them
  // make 10.5 s.
  static constexpr double kStep = 0.25;
};

TEST_F(CombatContentTest, ScriptedFiringShootsTheFourBottlesAndMovesOnToBuildIndexSeven) {
  const engine::BuildEntry* entry = te->FindBuildEntry(12);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->name, "ScriptedFiring");
  ASSERT_TRUE(te->LoadSceneNow(12)) << ::testing::PrintToString(te.log().Errors());
  te.Frames(1, kStep);
  PlayerFiring* firing = Obj("Firing")->GetComponent<PlayerFiring>();
  ASSERT_NE(firing, nullptr);
  // There is one mark more than there are bottles: the checks below pair bottle i with mark i from
  // 1 to 4, and mark 0 has to stay off.
  EXPECT_EQ(firing->Hitmark.size(), 5u);
  EXPECT_EQ(firing->bottles.size(), 4u);
  EXPECT_EQ(firing->spawnPoint.size(), 4u);
  while (firing->count < 4 && te->time().time < 10.0) te.Frames(1, kStep);
  ASSERT_EQ(firing->count, 4);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_FALSE(Obj("Bottle" + std::to_string(i))->activeSelf());
    EXPECT_TRUE(Obj("Hitmark" + std::to_string(i))->activeSelf());
  }
  EXPECT_FALSE(Obj("Hitmark0")->activeSelf());
  EXPECT_TRUE(Obj("Player")->GetComponent<engine::Animator>()->enabled());
  // The bullets of the first shots have flown off and gone; the last ones fly on.
  EXPECT_FALSE(AllNamed("Bullet").empty());
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());

  // The scene changes in the frame after the count reaches four, so the state of the firing scene
  // has to be checked before this step.
  te.Frames(1, kStep);
  EXPECT_EQ(te.log().Count("0000"), 1);
  EXPECT_EQ(te->activeScene().buildIndex(), 7);
}

TEST_F(CombatContentTest, PrefabsLoadCleanly) {
  for (const char* file : {"bottle.json", "glass_target.json", "shattered_bottle.json",
                           "shattered_glass.json", "hit_decal.json", "bullet.json"}) {
    SCOPED_TRACE(file);
    // EXPECT rather than ASSERT, so one prefab that fails to load does not hide the ones after it.
    EXPECT_TRUE(te->LoadSceneNow(std::string("assets/prefabs/combat/") + file))
        << ::testing::PrintToString(te.log().Errors());
  }
}

TEST_F(CombatContentTest, OneKitBulletBreaksATargetForOneKillAndItsShardsClearAway) {
  struct Case {
    const char* file;
    const char* target;
    const char* shards;
  };
  const Case cases[] = {{"bottle.json", "Bottle", "ShatteredBottle"},
                        {"glass_target.json", "GlassTarget", "ShatteredGlass"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(te->LoadSceneNow(std::string("assets/prefabs/combat/") + c.file))
        << ::testing::PrintToString(te.log().Errors());
    // A tracker with one Kill objective of three.
    engine::GameObject* trackerObject = engine::GameObject::Create("Tracker");
    auto* handler = trackerObject->AddComponent<ironvale::ObjectiveHandler>();
    ironvale::Objective kill;
    kill.type = ironvale::ObjectiveTypes::Kill;
    kill.AsociatedObjects.resize(3);
    handler->AllObjectives = {ironvale::Level{{kill}}};
    handler->fbtn = trackerObject;
    engine::GameObject* gun = engine::GameObject::Create("Gun");
    gun->transform()->SetPosition({0, 0, -3});
    auto* bullet = gun->AddComponent<engine::sniper::Bullet>();
    te.Frames(1, kStep);
    StartTracker();

    EXPECT_EQ(Obj(c.target)->GetComponent<BreakableObject1>()->broken, false);
    ASSERT_TRUE(bullet->Shoot());
    // No frame has run since the shot, so the kill and the decal must come out of the Shoot call
    // itself. Enemies drops from 3 to 2, which Kills() reports as 1.
    EXPECT_EQ(Kills(), 1);
    EXPECT_EQ(AllNamed("HitDecal").size(), 1u);
    te.Frames(1, kStep);
    EXPECT_TRUE(Gone(c.target));
    EXPECT_EQ(AllNamed(c.shards).size(), 2u);
    te.Frames(42, kStep);  // 10.75 s: shards go after 8 s, the decal after 10 s
    EXPECT_TRUE(Gone(c.shards));
    EXPECT_TRUE(Gone("HitDecal"));
    // Asked again after the clean-up: removing the shards must not count as another kill.
    EXPECT_EQ(Kills(), 1);
    EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
  }
}

}  // namespace

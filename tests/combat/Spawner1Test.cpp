// The terrain spawner: the tag count against enemyCount (designer-placed objects
// included), the strict interval, the square of offsets, the drop to 1 unit above
// the first surface below, and the scene without terrain ("No Terrain").
#include <gtest/gtest.h>

#include <set>

#include "combat/Spawner1.h"
#include "platform/media/Renderer.h"
#include "tests/combat/SoldierFixture.h"

using ironvale::Spawner1;

namespace {

class TerrainSpawner : public soldier_test::SoldierTest {
 protected:
  void SetUp() override { Load("terrain_spawner.json"); }
  Spawner1* Spawner() { return Obj("Drop")->GetComponent<Spawner1>(); }
  // Copies of the grunt template (the designer's PlacedGrunt has its own name).
  std::vector<engine::GameObject*> Copies() { return AllNamed("Grunt"); }
  // Runs until the next spawn (at most `limit` frames); the new copy or nullptr.
  engine::GameObject* NextSpawn(int limit = 40) {
    const size_t before = Copies().size();
    for (int i = 0; i < limit; ++i) {
      te.Frames(1, kDt);
      if (Copies().size() > before) return Copies().back();
    }
    return nullptr;
  }
  static constexpr double kDt = 0.25;
};

TEST_F(TerrainSpawner, ALimitOfZeroNeverSpawns) {
  te.Frames(200, kDt);
  EXPECT_TRUE(Copies().empty());
}

TEST_F(TerrainSpawner, ItIsInvisibleInPlay) {
  te.Frames(1, kDt);
  EXPECT_FALSE(Obj("Drop")->GetComponent<engine::Renderer>()->enabled());
}

TEST_F(TerrainSpawner, ObjectsWithTheTagCountAgainstTheLimitAndRemovalsAreRefilled) {
  Spawner()->enemyCount = 3;
  Spawner()->timeSpawn = 0;
  te.Frames(30, kDt);
  EXPECT_EQ(Copies().size(), 2u);  // the designer's grunt makes the third
  engine::Destroy(Obj("PlacedGrunt"));
  te.Frames(3, kDt);
  EXPECT_EQ(Copies().size(), 3u);
  te.Frames(10, kDt);
  EXPECT_EQ(Copies().size(), 3u);
}

TEST_F(TerrainSpawner, ASpawnComesOnlyWhenTheIntervalIsStrictlyExceeded) {
  Spawner()->enemyCount = 10;
  te.Frames(1, kDt);
  const float started = Spawner()->timetemp;
  while (Now() < started + 3.0f) te.Frames(1, kDt);
  ASSERT_EQ(Now(), started + 3.0f);
  EXPECT_TRUE(Copies().empty());
  te.Frames(1, kDt);
  EXPECT_EQ(Copies().size(), 1u);
  EXPECT_EQ(Spawner()->timetemp, Now());
}

TEST_F(TerrainSpawner, WithARadiusOfZeroTheCopyStandsOneUnitAboveTheGroundStraightBelow) {
  Spawner()->enemyCount = 10;
  engine::GameObject* copy = NextSpawn();
  ASSERT_NE(copy, nullptr);
  // The spawner is at (5, 3, 7); the flat terrain is at height 0.
  EXPECT_EQ(copy->transform()->position(), (engine::Vector3{5, 1, 7}));
  // No rotation, whatever the template's own.
  EXPECT_EQ(copy->transform()->rotation(), engine::Quaternion::identity());
  EXPECT_FALSE(te.log().Has("No Terrain"));
}

TEST_F(TerrainSpawner, TheFirstSurfaceBelowDecidesTheHeight) {
  Obj("Drop")->transform()->SetPosition({20, 3, 20});  // over the crate, top at 4
  Spawner()->enemyCount = 10;
  engine::GameObject* copy = NextSpawn();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->position(), (engine::Vector3{20, 5, 20}));
}

TEST_F(TerrainSpawner, WithoutTerrainItLogsNoTerrainAndSpawnsAHundredAndOneAboveTheProbe) {
  Obj("Ground")->SetActive(false);
  Obj("Drop")->transform()->SetPosition({20, 3, 20});  // a crate below is not looked for
  Spawner()->enemyCount = 10;
  Spawner()->timeSpawn = 1;
  engine::GameObject* copy = NextSpawn();
  ASSERT_NE(copy, nullptr);
  // The probe point is at twice the spawner's height (6); 101 above it.
  EXPECT_EQ(copy->transform()->position(), (engine::Vector3{20, 107, 20}));
  EXPECT_EQ(te.log().Count("No Terrain"), 1);
  ASSERT_NE(NextSpawn(), nullptr);
  EXPECT_EQ(te.log().Count("No Terrain"), 2);  // once per spawn
  ExpectNoErrors();
}

TEST_F(TerrainSpawner, OffsetsAreWholeUnitsOfTheHalfOpenSquare) {
  Spawner()->enemyCount = 100000;
  Spawner()->timeSpawn = 0;
  Spawner()->radiun = 2;
  Obj("Crate")->SetActive(false);
  te.Frames(200, kDt);
  std::set<int> dx, dz;
  for (engine::GameObject* c : Copies()) {
    const engine::Vector3 p = c->transform()->position();
    dx.insert(static_cast<int>(p.x) - 5);
    dz.insert(static_cast<int>(p.z) - 7);
    EXPECT_EQ(p.y, 1.0f);
  }
  EXPECT_EQ(dx, (std::set<int>{-2, -1, 0, 1}));
  EXPECT_EQ(dz, (std::set<int>{-2, -1, 0, 1}));
}

TEST_F(TerrainSpawner, AMissingTemplateIsReportedOnce) {
  Spawner()->Objectman.reset();
  Spawner()->enemyCount = 10;
  te.Frames(50, kDt);
  EXPECT_EQ(te.log().Errors().size(), 1u) << ::testing::PrintToString(te.log().Errors());
}

}  // namespace

namespace {

// The shipped soldier as a spawner's template, in a scene of the source content.
TEST(ShippedSoldier, SpawnedSoldiersWanderOnTheGroundUpToTheLimit) {
  testing_support::TestEngine te;
  ASSERT_TRUE(te->LoadSceneNow("tests/fixtures/soldiers/soldier_level.json"))
      << ::testing::PrintToString(te.log().Errors());
  te.Frames(300, 1.0 / 30);  // 10 seconds
  std::vector<engine::GameObject*> soldiers = engine::GameObject::FindGameObjectsWithTag("Enemy");
  ASSERT_EQ(soldiers.size(), 4u);
  std::vector<engine::Vector3> before;
  for (engine::GameObject* s : soldiers) before.push_back(s->transform()->position());
  te.Frames(300, 1.0 / 30);
  ASSERT_EQ(engine::GameObject::FindGameObjectsWithTag("Enemy").size(), 4u);
  int moved = 0;
  for (size_t i = 0; i < soldiers.size(); ++i) {
    const engine::Vector3 p = soldiers[i]->transform()->position();
    EXPECT_NEAR(p.y, 0.9f, 0.05f) << "soldier " << i << " left the ground";
    if ((p - before[i]).magnitude() > 1.0f) ++moved;
  }
  EXPECT_GT(moved, 0);
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

}  // namespace

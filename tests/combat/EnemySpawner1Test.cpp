// The area spawner: the strict player range, dormancy that leaves the spawn time
// alone, the strict interval, the footprint offsets of its x and z scales, the
// drop onto the ground, the cap over its own live copies, and empty template slots.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "combat/EnemySpawner1.h"
#include "tests/combat/SoldierFixture.h"

using ironvale::EnemySpawner1;

namespace {

class AreaSpawner : public soldier_test::SoldierTest {
 protected:
  void SetUp() override { Load("area_spawner.json"); }
  EnemySpawner1* Spawner() { return Obj("Area")->GetComponent<EnemySpawner1>(); }
  void PlayerAt(engine::Vector3 p) { Obj("Player")->transform()->SetPosition(p); }
  int Copies() { return static_cast<int>(AllNamed("Grunt").size() + AllNamed("Scout").size()); }
  // Spawns at every frame, without a player, up to a cap of `cap`.
  void Continuous(int cap = 100000) {
    Spawner()->PlayerEnter = false;
    Spawner()->TimeSpawn = 0;
    Spawner()->MaxObject = cap;
  }
  static constexpr double kDt = 0.25;  // exact in binary: times compare exactly
};

TEST_F(AreaSpawner, WithoutAnyPlayerItNeverCountsNorSpawns) {
  Obj("Player")->SetActive(false);
  te.Frames(1, kDt);
  const float started = Spawner()->timetemp;
  Spawner()->ObjectsNumber = -1;  // a count would overwrite it
  te.Frames(80, kDt);             // 20 seconds
  EXPECT_FALSE(Spawner()->OnActive);
  EXPECT_EQ(Spawner()->ObjectsNumber, -1);
  EXPECT_TRUE(Spawner()->spawnList.empty());
  EXPECT_EQ(Spawner()->timetemp, started);
  EXPECT_EQ(Copies(), 0);
}

struct RangeCase {
  engine::Vector3 player;
  bool active;
};
class PlayerRange : public AreaSpawner, public ::testing::WithParamInterface<RangeCase> {};

// The spawner sits at (0, 10, 0) with an x scale of 4.
TEST_P(PlayerRange, OnlyAPlayerNearerThanTheXScaleWakesIt) {
  PlayerAt(GetParam().player);
  te.Frames(1, kDt);
  EXPECT_EQ(Spawner()->OnActive, GetParam().active);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, PlayerRange,
    ::testing::Values(RangeCase{{4, 10, 0}, false}, RangeCase{{0, 10, -4}, false},
                      RangeCase{{0, 14, 0}, false}, RangeCase{{3.99f, 10, 0}, true},
                      RangeCase{{0, 10, 0}, true}, RangeCase{{40, 10, 0}, false}));

TEST_F(AreaSpawner, AnyOneOfSeveralPlayersInRangeWakesIt) {
  engine::GameObject* second = engine::GameObject::Create("Second");
  second->SetTag("Player");
  second->transform()->SetPosition({1, 10, 1});
  te.Frames(1, kDt);
  EXPECT_TRUE(Spawner()->OnActive);
  second->SetActive(false);  // only active players count
  te.Frames(1, kDt);
  EXPECT_FALSE(Spawner()->OnActive);
}

TEST_F(AreaSpawner, ThePlayerTagIsTheEditorsChoice) {
  Spawner()->PlayerTag = "Pilot";
  PlayerAt({0, 10, 0});
  te.Frames(1, kDt);
  EXPECT_FALSE(Spawner()->OnActive);
  Obj("Player")->SetTag("Pilot");
  te.Frames(1, kDt);
  EXPECT_TRUE(Spawner()->OnActive);
}

TEST_F(AreaSpawner, ASpawnComesOnlyWhenTheIntervalIsStrictlyExceeded) {
  PlayerAt({0, 10, 0});
  te.Frames(1, kDt);
  const float started = Spawner()->timetemp;
  while (Now() < started + 3.0f) te.Frames(1, kDt);
  ASSERT_EQ(Now(), started + 3.0f);
  EXPECT_EQ(Copies(), 0) << "spawned at exactly the interval";
  te.Frames(1, kDt);
  EXPECT_EQ(Copies(), 1);
  EXPECT_EQ(Spawner()->timetemp, Now());
  EXPECT_EQ(Spawner()->spawnList.size(), 1u);
  // The next one follows the same rule from this spawn on.
  te.Frames(12, kDt);
  EXPECT_EQ(Copies(), 1);
  te.Frames(1, kDt);
  EXPECT_EQ(Copies(), 2);
  ExpectNoErrors();
}

TEST_F(AreaSpawner, APlayerArrivingAfterALongAbsenceGetsASpawnAtOnce) {
  te.Frames(1, kDt);  // player far away
  const float started = Spawner()->timetemp;
  te.Frames(40, kDt);  // 10 seconds dormant
  EXPECT_EQ(Spawner()->timetemp, started);
  EXPECT_EQ(Copies(), 0);
  PlayerAt({1, 10, 0});
  te.Frames(1, kDt);
  EXPECT_EQ(Copies(), 1);
}

struct FootprintCase {
  engine::Vector3 scale;
  std::set<int> dx, dz;
};
class Footprint : public AreaSpawner, public ::testing::WithParamInterface<FootprintCase> {};

TEST_P(Footprint, OffsetsAreWholeUnitsInsideTheTruncatedHalfScales) {
  Obj("Area")->transform()->SetLocalScale(GetParam().scale);
  Continuous();
  te.Frames(300, kDt);
  std::set<int> dx, dz;
  for (const auto& copy : Spawner()->spawnList) {
    ASSERT_TRUE(copy);
    const engine::Vector3 p = copy->transform()->position();
    dx.insert(static_cast<int>(p.x));
    dz.insert(static_cast<int>(p.z));
    ASSERT_EQ(p.x, static_cast<float>(static_cast<int>(p.x)));
  }
  EXPECT_EQ(dx, GetParam().dx);
  EXPECT_EQ(dz, GetParam().dz);
}

INSTANTIATE_TEST_SUITE_P(Scales, Footprint,
                         ::testing::Values(FootprintCase{{1, 1, 1}, {0}, {0}},
                                           FootprintCase{
                                               {4, 1, 6}, {-2, -1, 0, 1}, {-3, -2, -1, 0, 1, 2}},
                                           FootprintCase{{5, 1, 3.9f}, {-2, -1, 0, 1}, {-1, 0}},
                                           FootprintCase{{0.9f, 1, 2}, {0}, {-1, 0}}));

TEST_F(AreaSpawner, CopiesStandOnTheGroundBelowOrAtTheSpawnersHeightWithoutGround) {
  Continuous();
  te.Frames(3, kDt);
  ASSERT_FALSE(Spawner()->spawnList.empty());
  for (const auto& copy : Spawner()->spawnList)
    EXPECT_FLOAT_EQ(copy->transform()->position().y, 0.0f);  // the floor's top

  Obj("Floor")->SetActive(false);
  const size_t before = Spawner()->spawnList.size();
  te.Frames(3, kDt);
  ASSERT_GT(Spawner()->spawnList.size(), before);
  for (size_t i = before; i < Spawner()->spawnList.size(); ++i)
    EXPECT_FLOAT_EQ(Spawner()->spawnList[i]->transform()->position().y, 10.0f);
}

TEST_F(AreaSpawner, TheCapCountsOnlyLiveCopiesAndARemovedOneFreesAPlace) {
  Continuous(3);
  te.Frames(20, kDt);
  EXPECT_EQ(Copies(), 3);
  EXPECT_EQ(Spawner()->ObjectsNumber, 3);
  ASSERT_EQ(Spawner()->spawnList.size(), 3u);

  // Objects with the template's name placed by the designer are not its copies.
  engine::GameObject::Create("Grunt");
  engine::Destroy(Spawner()->spawnList[1].get());
  te.Frames(1, kDt);  // removal at the end of this frame
  te.Frames(1, kDt);  // counts 2, spawns
  te.Frames(5, kDt);
  EXPECT_EQ(Spawner()->spawnList.size(), 4u);
  EXPECT_FALSE(Spawner()->spawnList[1]);  // the removed copy stays as an empty entry
  EXPECT_EQ(Spawner()->ObjectsNumber, 3);
  EXPECT_EQ(Copies(), 4);  // three copies and the designer's one
}

TEST_F(AreaSpawner, BothTemplatesAreChosen) {
  Continuous();
  te.Frames(60, kDt);
  EXPECT_FALSE(AllNamed("Grunt").empty());
  EXPECT_FALSE(AllNamed("Scout").empty());
}

TEST_F(AreaSpawner, OnceTheChosenSlotIsEmptyItNeverSpawnsAgain) {
  Spawner()->Objectman[1].reset();
  Continuous();
  te.Frames(1, kDt);
  Spawner()->indexSpawn = 0;
  te.Frames(200, kDt);
  ASSERT_EQ(Spawner()->indexSpawn, 1) << "the empty slot was never drawn";
  const int made = Copies();
  EXPECT_GT(made, 0);
  te.Frames(100, kDt);
  EXPECT_EQ(Copies(), made);
  ExpectNoErrors();
}

TEST_F(AreaSpawner, AnEmptyTemplateListIsReportedOnceAndNothingSpawns) {
  Spawner()->Objectman.clear();
  Continuous();
  te.Frames(50, kDt);
  EXPECT_EQ(te.log().Errors().size(), 1u) << ::testing::PrintToString(te.log().Errors());
  EXPECT_EQ(Copies(), 0);
}

}  // namespace

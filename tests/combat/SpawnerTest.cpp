// The frame-counting spawner: its period (10 frames when unset), the counter that
// runs on at the limit, the place 20 units up and the copy's (w, s, s) scale.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "combat/Spawner.h"
#include "platform/media/Renderer.h"
#include "tests/combat/SoldierFixture.h"

using ironvale::Spawner;

namespace {

// Drives the spawner one engine frame at a time and checks when copies appear, how the limit holds
// them back, and where and how large they are. Each test gets a freshly loaded scene, changes the
// spawner's fields before running frames, and reads results from the live copies.
class FrameSpawner : public soldier_test::SoldierTest {
 protected:
  void SetUp() override { Load("frame_spawner.json"); }
  Spawner* Sp() { return Obj("Sky")->GetComponent<Spawner>(); }
  size_t Copies() { return AllNamed("Grunt").size(); }
  // The frame numbers (1-based) on which a copy appeared, over n frames.
  std::vector<int> SpawnFrames(int n) {
    std::vector<int> out;
    for (int f = 1; f <= n; ++f) {
      // Only net growth counts, so a copy that left the count during the same frame would hide a
      // spawn.
      const size_t before = Copies();
      te.Frames(1);
      if (Copies() > before) out.push_back(f);
    }
    return out;
  }
};

struct PeriodCase {
  int timeSpawnMax;
  std::vector<int> frames;
};
class Period : public FrameSpawner, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(Period, SpawnsEveryThresholdFramesWhileBelowTheLimit) {
  Sp()->timeSpawnMax = GetParam().timeSpawnMax;
  EXPECT_EQ(SpawnFrames(60), GetParam().frames);
}

// Zero and negative thresholds both fall back to 10 frames. With 25, the third spawn would fall on
// frame 75, outside the 60 frames watched.
INSTANTIATE_TEST_SUITE_P(Thresholds, Period,
                         ::testing::Values(PeriodCase{0, {10, 20, 30, 40, 50, 60}},
                                           PeriodCase{-4, {10, 20, 30, 40, 50, 60}},
                                           PeriodCase{25, {25, 50}},
                                           PeriodCase{1, [] {
                                                        std::vector<int> all;
                                                        for (int f = 1; f <= 60; ++f)
                                                          all.push_back(f);
                                                        return all;
                                                      }()}));

TEST_F(FrameSpawner, TheCounterRunsOnAtTheLimitSoAFreedPlaceIsRefilledAtOnce) {
  Sp()->enemyCount = 2;
  EXPECT_EQ(SpawnFrames(20), (std::vector<int>{10, 20}));
  te.Frames(30);
  EXPECT_EQ(Copies(), 2u);
  // The spawn on frame 20 reset the counter, and the 30 blocked frames then raised it to 30, well
  // past the threshold of 10.
  EXPECT_EQ(Sp()->timeSpawn, 30.0f);
  // AllNamed skips objects pending destruction, so the count is already 1 when SpawnFrames takes
  // its first reading and the refill shows as growth.
  engine::Destroy(AllNamed("Grunt").front());
  EXPECT_EQ(SpawnFrames(1), (std::vector<int>{1}));
  EXPECT_EQ(Sp()->timeSpawn, 0.0f);
}

TEST_F(FrameSpawner, ALimitOfZeroNeverSpawns) {
  Sp()->enemyCount = 0;
  EXPECT_TRUE(SpawnFrames(50).empty());
}

TEST_F(FrameSpawner, CopiesAppearTwentyUpInTheSquareUnrotatedWithScaleWSS) {
  // Spawning every frame gives enough random samples for each width and offset to turn up.
  Sp()->timeSpawnMax = 1;
  te.Frames(300);
  std::set<int> widths, dx, dz;
  for (engine::GameObject* c : AllNamed("Grunt")) {
    engine::Transform* t = c->transform();
    // The template is (2, 3, 4): its y and z scales are replaced by its x scale.
    const engine::Vector3 s = t->localScale();
    EXPECT_EQ(s.y, 2.0f);
    EXPECT_EQ(s.z, 2.0f);
    // The cast below would silently drop a fraction, so whole widths are checked first.
    ASSERT_EQ(s.x, static_cast<float>(static_cast<int>(s.x)));
    widths.insert(static_cast<int>(s.x));
    const engine::Vector3 p = t->position();
    EXPECT_EQ(p.y, 25.0f);  // the spawner is at height 5
    // Subtracting the spawner's place, x 10 and z -10, leaves the offset: a copy at z -13 gives
    // -3.
    dx.insert(static_cast<int>(p.x) - 10);
    dz.insert(static_cast<int>(p.z) + 10);
    EXPECT_EQ(t->rotation(), engine::Quaternion::identity());
  }
  std::set<int> all;
  for (int w = 5; w < 20; ++w) all.insert(w);
  // Set equality demands every width from 5 to 19 and rejects 20.
  EXPECT_EQ(widths, all);
  EXPECT_EQ(dx, (std::set<int>{-3, -2, -1, 0, 1, 2}));
  EXPECT_EQ(dz, (std::set<int>{-3, -2, -1, 0, 1, 2}));
}

TEST_F(FrameSpawner, ItIsInvisibleInPlay) {
  te.Frames(1);
  EXPECT_FALSE(Obj("Sky")->GetComponent<engine::Renderer>()->enabled());
}

TEST_F(FrameSpawner, AMissingTemplateIsReportedOnce) {
  Sp()->Objectman.reset();
  // Fifty frames cover five periods of 10, so an error per attempt would show.
  te.Frames(50);
  EXPECT_EQ(te.log().Errors().size(), 1u) << ::testing::PrintToString(te.log().Errors());
}

}  // namespace

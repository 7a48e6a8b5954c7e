#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/packages/flight/FlightAI.h"
#include "platform/packages/flight/PlayerManager.h"
#include "platform/packages/flight/WeaponLauncher.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::flight::FlightAI;

TEST(FlightAI, TakesTheFirstActiveBattleCenterAndPatrolsAroundIt) {
  testing_support::TestEngine te;
  ASSERT_TRUE(te->LoadSceneNow("tests/fixtures/flight/battle.json"))
      << ::testing::PrintToString(te.log().Errors());
  te.Frames(1);
  auto* ai = te.Object("Enemy Jet")->GetComponent<FlightAI>();
  EXPECT_EQ(ai->battleCenter(), te.Object("Battle Center"));
  const engine::Vector3 c{1000, 200, -500};
  for (int f = 0; f < 3000; ++f) {
    te.Frames(1, 0.05);
    const engine::Vector3 w = ai->waypoint();
    ASSERT_LE(std::fabs(w.x - c.x), 150.0f + 1e-3f);
    ASSERT_LE(std::fabs(w.z - c.z), 150.0f + 1e-3f);
    ASSERT_GE(w.y, c.y - 1e-3f);
    ASSERT_LE(w.y, c.y + 60.0f + 1e-3f);
  }
  // After a while of turning at 90 degrees/s it stays in the neighbourhood.
  const engine::Vector3 p = te.Object("Enemy Jet")->transform()->position();
  EXPECT_LT(engine::Vector3::Distance(p, c), 600.0f);
}

TEST(FlightAI, WithoutABattleCenterItCirclesWhereItStarted) {
  testing_support::TestEngine te;
  ASSERT_TRUE(te->LoadSceneNow("tests/fixtures/flight/lone_ai.json"));
  te.Frames(1);
  auto* ai = te.Object("Enemy Jet")->GetComponent<FlightAI>();
  EXPECT_EQ(ai->battleCenter(), nullptr);
  EXPECT_LT(engine::Vector3::Distance(ai->center(), {40, 80, 40}), 1e-3f);
  EXPECT_TRUE(te.log().Errors().empty());
}

// The pilot keeps the player's aircraft it found until that one leaves play; then
// it looks again, so a new player aircraft is the one it attacks.
class FlightAIPlayer : public ::testing::Test {
 protected:
  void SetUp() override { Load(); }
  void Load() {
    ASSERT_TRUE(te->LoadSceneNow("tests/fixtures/flight/ai_attack.json"))
        << ::testing::PrintToString(te.log().Errors());
    te.Frames(1);
    gun = te.Object("Enemy Gun")->GetComponent<engine::flight::WeaponLauncher>();
  }
  // Rounds the enemy fires over n frames.
  int Shots(int n) {
    const int before = gun->Ammo;
    te.Frames(n);
    return before - gun->Ammo;
  }
  engine::GameObject* SpawnPlayer(engine::Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create("New Player Jet");
    go->transform()->SetPosition(at);
    go->AddComponent<engine::flight::PlayerManager>();
    return go;
  }
  testing_support::TestEngine te;
  engine::flight::WeaponLauncher* gun = nullptr;
};

TEST_F(FlightAIPlayer, AttacksANewPlayerAfterTheFirstIsDestroyed) {
  EXPECT_EQ(Shots(10), 10);
  engine::Destroy(te.Object("Player Jet"));
  EXPECT_EQ(Shots(10), 0);
  SpawnPlayer({0, 50, 200});
  EXPECT_EQ(Shots(10), 10);
}

TEST_F(FlightAIPlayer, KeepsTheFirstPlayerWhileItIsInPlay) {
  // The first player turns away out of reach; one spawned ahead later is not the
  // one a scan finds first, so the pilot holds fire.
  te.Object("Player Jet")->transform()->SetPosition({0, 50, -100});
  SpawnPlayer({0, 50, 200});
  EXPECT_EQ(Shots(10), 0);
  // Hidden, the first one no longer counts and the new one is attacked.
  te.Object("Player Jet")->SetActive(false);
  EXPECT_EQ(Shots(10), 10);
}

TEST_F(FlightAIPlayer, APlayerMarkerRemovedFromItsObjectNoLongerCounts) {
  engine::GameObject* first = te.Object("Player Jet");
  engine::Destroy(first->GetComponent<engine::flight::PlayerManager>());
  EXPECT_EQ(Shots(10), 0);
  first->AddComponent<engine::flight::PlayerManager>();
  EXPECT_EQ(Shots(10), 10);
}

TEST_F(FlightAIPlayer, AReloadedLevelsPilotFindsItsOwnPlayer) {
  EXPECT_EQ(Shots(5), 5);
  Load();
  EXPECT_EQ(Shots(5), 5);
  engine::Destroy(te.Object("Player Jet"));
  EXPECT_EQ(Shots(5), 0);
}

}  // namespace

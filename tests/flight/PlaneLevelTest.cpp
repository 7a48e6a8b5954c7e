/*
 * Plays a small flight scene from a fixture file and checks the loop between combat, scoring and
 * the HUD. Input or direct damage goes in; a DamageManager takes the hits, the score object is
 * credited, and the labels and dialogs show the outcome. Labels are read as text after frames have
 * run.
 */
#include <gtest/gtest.h>

#include <string>

#include "flight/VUDAZA_PLANE_SCRIPT.h"
#include "level/GameManager.h"
#include "level/GameUI.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/packages/flight/DamageManager.h"
#include "platform/packages/flight/FlightAI.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEngine.h"

namespace {

// The plane, its rig, the framework's weapons and AI, the dead handlers and the
// HUD wired together the way a plane level sets them up.
class PlaneLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(te->LoadSceneNow("tests/fixtures/flight/plane_level.json"))
        << ::testing::PrintToString(te.log().Errors());
    // Lets the scene start and the labels fill in before a test reads them.
    te.Frames(2);
    game = te.Object("Score")->GetComponent<ironvale::GameManager>();
  }
  std::string Label(const std::string& name) {
    return te.Object(name)->GetComponent<engine::Text>()->text;
  }
  testing_support::TestEngine te;
  ironvale::GameManager* game = nullptr;
};

TEST_F(PlaneLevel, StartsCleanWithTheHudShowingThePlane) {
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
  EXPECT_EQ(Label("KillLabel"), "0/3");
  EXPECT_EQ(Label("HealthLabel"), "100");
  EXPECT_EQ(Label("AmmoLabel"), "40");
  auto* ai = te.Object("Enemy Plane")->GetComponent<engine::flight::FlightAI>();
  EXPECT_EQ(ai->battleCenter(), te.Object("Battle Center"));
}

TEST_F(PlaneLevel, ThePlayersGunsShootDownAnEnemyAndTheKillIsCredited) {
  engine::Ref<engine::GameObject> enemy(te.Object("Enemy Plane"));
  te->inputFeed().SetButton("Fire1", true);
  // Fires in steps of 0.1 s, for at most 5 s; the Ref turns false once the enemy is destroyed,
  // which ends the loop early.
  for (int f = 0; f < 50 && enemy; ++f) te.Frames(1, 0.1);
  te->inputFeed().SetButton("Fire1", false);
  EXPECT_FALSE(enemy);
  EXPECT_EQ(game->Killed, 1);
  EXPECT_EQ(game->Score, 250);
  EXPECT_EQ(Label("KillLabel"), "1/3");
  // Gives the HUD one more frame to show the final ammo count.
  te.Frames(1);
  EXPECT_EQ(Label("AmmoLabel"), "35");  // five hits of 10 on 50 hit points
}

TEST_F(PlaneLevel, ThePlayersDeathOpensTheFailureDialog) {
  auto* dm = te.Object("VUDAZA PLANE")->GetComponent<engine::flight::DamageManager>();
  // 100 is the plane's full health, so this single hit kills it.
  dm->ApplyDamage(100, te.Object("Enemy Plane"));
  EXPECT_EQ(te.Object("HUD")->GetComponent<ironvale::GameUI>()->Mode, 1);
  // The panel opens with a delay; 2.5 s is enough for it.
  te.Frames(25, 0.1);
  EXPECT_TRUE(te.Object("FailedPanel")->activeSelf());
  EXPECT_EQ(game->Killed, 0);
}

}  // namespace

/*
 * Puts one GameManager into an empty scene and drives it by direct calls. The fixture runs a frame
 * after adding it, then the tests call AddScore or GameOver and read back Score, Killed and the
 * Mode of the HUDs around it. No HUD exists unless a test creates one.
 */
#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "level/GameUI.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "tests/support/TestEngine.h"

namespace {

using ironvale::GameManager;
using ironvale::GameUI;

class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    te->ResetToEmptyScene();
    gm = engine::GameObject::Create("Score")->AddComponent<GameManager>();
    te.Frames(1);
  }
  testing_support::TestEngine te;
  GameManager* gm = nullptr;
};

TEST_F(GameManagerTest, EachCreditedKillAddsItsPointsAndOneKill) {
  EXPECT_EQ(gm->Score, 0);
  EXPECT_EQ(gm->Killed, 0);
  for (int points : {250, 0, 1000}) gm->AddScore(points);
  EXPECT_EQ(gm->Score, 1250);
  EXPECT_EQ(gm->Killed, 3);
}

TEST_F(GameManagerTest, GameOverWithoutAHudDoesNothing) {
  gm->GameOver();
  te.Frames(30, 0.1);
  EXPECT_TRUE(te.log().Errors().empty());
  EXPECT_EQ(gm->Killed, 0);
}

TEST_F(GameManagerTest, GameOverPutsTheFirstActiveHudIntoItsDeadMode) {
  auto* hidden = engine::GameObject::Create("Old HUD")->AddComponent<GameUI>();
  hidden->gameObject()->SetActive(false);
  auto* hud = engine::GameObject::Create("HUD")->AddComponent<GameUI>();
  // Starts away from both 0 and 1, so the 1 read below can come from nothing but GameOver.
  hud->Mode = 2;
  gm->GameOver();
  EXPECT_EQ(hud->Mode, 1);
  EXPECT_EQ(hidden->Mode, 0);
}

}  // namespace

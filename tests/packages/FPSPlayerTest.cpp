// The framework's player: death asks for the failure dialog 1 s of game time
// later, invulnerability ignores damage, the meters stay within their range, the
// menu input freezes time and gives it back, and restarting fades and reloads.
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/packages/fps/LevelLoadFade.h"
#include "platform/packages/fps/PauseMenu.h"
#include "platform/ui/Image.h"
#include "tests/packages/FpsTestUtil.h"

namespace {

using fps_test::FpsLevel;

class FpsPlayer : public FpsLevel {};

TEST_F(FpsPlayer, DeathOpensTheFailureDialogOneSecondLater) {
  Play();
  player->ApplyDamage(60);
  EXPECT_FALSE(player->dead);
  player->ApplyDamage(40);
  EXPECT_TRUE(player->dead);
  player->ApplyDamage(40);  // a dead player does not die again
  Seconds(0.9);
  EXPECT_EQ(FailCalls(), 0);
  EXPECT_FALSE(FailShown());
  Seconds(0.2);
  EXPECT_EQ(FailCalls(), 1);
  EXPECT_TRUE(FailShown());
  Seconds(3);
  EXPECT_EQ(FailCalls(), 1);
}

TEST_F(FpsPlayer, TheFailureDelayIsGameTime) {
  Play();
  engine::Time::SetTimeScale(0);
  player->ApplyDamage(500);
  Seconds(5);
  EXPECT_EQ(FailCalls(), 0);
  engine::Time::SetTimeScale(1);
  Seconds(1.1);
  EXPECT_TRUE(FailShown());
}

TEST_F(FpsPlayer, InvulnerableIgnoresDamage) {
  Play();
  player->invulnerable = true;
  player->ApplyDamage(1000);
  EXPECT_FALSE(player->dead);
  EXPECT_FLOAT_EQ(player->hitPoints, 100);
  Seconds(2);
  EXPECT_EQ(FailCalls(), 0);
}

TEST_F(FpsPlayer, MetersStayBetweenEmptyAndTheirMaximum) {
  Play();
  struct Case {
    float start, amount, expected;
  } cases[] = {{50, -20, 30}, {50, -1000, 0}, {50, 30, 80}, {50, 1000, 100}, {0, -5, 0}};
  for (const Case& c : cases) {
    player->hungerPoints = c.start;
    player->thirstPoints = c.start;
    player->AdjustHunger(c.amount);
    player->AdjustThirst(c.amount);
    EXPECT_FLOAT_EQ(player->hungerPoints, c.expected) << c.start << " " << c.amount;
    EXPECT_FLOAT_EQ(player->thirstPoints, c.expected) << c.start << " " << c.amount;
  }
}

TEST_F(FpsPlayer, FullMetersCostHealthOnlyWhileSurvivalIsOn) {
  Play();
  player->hungerPoints = player->maxHungerPoints;
  Seconds(2);
  EXPECT_FLOAT_EQ(player->hitPoints, 100);  // hunger off: nothing happens
  player->usePlayerHunger = true;
  Seconds(2);
  EXPECT_NEAR(player->hitPoints, 98, 0.01);
}

TEST_F(FpsPlayer, TheMenuInputFreezesTimeAndTheNextPressGivesItBack) {
  Play();
  auto* menu = Obj("Menu")->GetComponent<engine::fps::PauseMenu>();
  EXPECT_FALSE(menu->enabled());  // the menu starts closed
  engine::Time::SetTimeScale(0.5f);

  te->inputFeed().PressKey(engine::KeyCode::Escape);
  te.Frames(1);
  EXPECT_TRUE(menu->enabled());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  EXPECT_FLOAT_EQ(player->menuTime, 0.5f);
  EXPECT_TRUE(player->paused);
  EXPECT_TRUE(player->menuDisplayed);
  te.Frames(3);
  EXPECT_TRUE(menu->enabled());  // held open until the next press

  te->inputFeed().SetButton("Menu", true);  // the menu button works as well as Escape
  te.Frames(1);
  te->inputFeed().SetButton("Menu", false);
  te.Frames(1);
  EXPECT_FALSE(menu->enabled());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_FALSE(player->paused);
  EXPECT_FALSE(player->menuDisplayed);
}

TEST_F(FpsPlayer, AMenuThatRefusesStaysClosed) {
  Play();
  auto* menu = Obj("Menu")->GetComponent<engine::fps::PauseMenu>();
  menu->useMainMenu = false;
  te->inputFeed().PressKey(engine::KeyCode::Escape);
  te.Frames(2);
  EXPECT_FALSE(menu->enabled());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(player->paused);
}

TEST_F(FpsPlayer, RestartMapRunsTimeFadesToBlackAndReloadsTheLevel) {
  Play();
  engine::Time::SetTimeScale(0);
  engine::Ref<engine::fps::FPSPlayer> old(player);
  player->RestartMap();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  auto* fade = engine::FindObjectOfType<engine::fps::LevelLoadFade>();
  ASSERT_NE(fade, nullptr);
  player->RestartMap();  // a second press does not start a second fade
  EXPECT_EQ(engine::FindObjectsOfType<engine::fps::LevelLoadFade>().size(), 1u);

  te.Frames(10, 0.05);  // half the fade
  EXPECT_NEAR(fade->alpha, 0.5f, 0.01f);
  auto* image = Obj("Fade Image")->GetComponent<engine::Image>();
  EXPECT_NEAR(image->color.a, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(image->color.r, 0);
  EXPECT_TRUE(old);

  te.Frames(12, 0.05);
  EXPECT_FALSE(old);  // the level was loaded again
  EXPECT_NE(te.Object("Player"), nullptr);
  EXPECT_EQ(te.Object("Level Load Fade"), nullptr);
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

}  // namespace

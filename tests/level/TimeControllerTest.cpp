/*
 * Tests the level countdown through TimeController's static FormatTime and through whole scenes.
 * The scene tests load a level with the fixture, step frames, then read the remaining time, the
 * static flags, the label text, the panels and the logged events. Loading picks a limit from a
 * table by level index, frames take time off it unless the game is paused, and running out raises
 * isTimeOver, shows the banner and, one update later, opens the failure panel. The flags are
 * static, so they are read through the class rather than through the fixture's timer.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/TimeController.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "tests/level/GameManager1Fixture.h"

namespace {

using ironvale::TimeController;

TEST(TimeControllerDisplay, MinutesAndTwoDigitSeconds) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // Fractions are dropped, not rounded: 125.4 is 125 whole seconds, 2 * 60 + 5, so "02:05", and
  // 59.9 stays at "00:59". Minutes carry a fixed leading 0 even with two digits, so 600 gives
  // "010:00". Negative time shows as zero.
  const Case cases[] = {{125.4f, "02:05"}, {59.9f, "00:59"}, {600.0f, "010:00"},
                        {60.0f, "01:00"},  {9.99f, "00:09"}, {10.0f, "00:10"},
                        {0.0f, "00:00"},   {-0.5f, "00:00"}, {3599.0f, "059:59"}};
  for (const Case& c : cases)
    EXPECT_EQ(TimeController::FormatTime(c.seconds), c.shown) << c.seconds;
}

using TimeControllerScene = level_test::LevelScene;

// Level 23 takes slot 23 mod 10 = 3, a limit of 125 s, so its label opens at "02:05"; level 36
// takes slot 6, 600 s, shown as "010:00".
TEST_F(TimeControllerScene, SlotIsTheLevelIndexModTen) {
  struct Case {
    int index;
    int slot;
    const char* shownFirst;
  };
  // Table of the fixture: 90, 75, 60, 125, 30, 0, 600, 59, 100, 120.
  for (const Case& c :
       {Case{23, 3, "02:05"}, Case{10, 0, "01:30"}, Case{7, 7, "00:59"}, Case{36, 6, "010:00"}}) {
    SCOPED_TRACE(c.index);
    LoadLevel(c.index);
    EXPECT_EQ(timer()->remainder, c.slot);
    EXPECT_EQ(Obj("TimeLabel")->GetComponent<engine::Text>()->text, c.shownFirst);
  }
}

TEST_F(TimeControllerScene, AttackModeComesTenSecondsBelowTheLimit) {
  LoadAndPlay(0);  // limit 90
  ASSERT_FALSE(TimeController::isAttackMode);
  int frames = 0;
  // The flag is compared on every frame from 90 down past 80 to 70, so both an early and a late
  // switch fail. The cap of 1000 frames, 250 s at 0.25 s each, ends the loop if the countdown
  // stalls.
  while (timer()->timeToCompleteLevel > 70 && frames++ < 1000) {
    Frames(1, 0.25);
    EXPECT_EQ(TimeController::isAttackMode, timer()->timeToCompleteLevel <= 80.0f)
        << "remaining " << timer()->timeToCompleteLevel;
  }
}

TEST_F(TimeControllerScene, CountdownHoldsWhilePaused) {
  LoadAndPlay(0);
  const float before = timer()->timeToCompleteLevel;
  TimeController::isGamePaused = true;
  Frames(20);
  // Exact equality is meant: while paused nothing may be subtracted, not even a rounding error's
  // worth.
  EXPECT_EQ(timer()->timeToCompleteLevel, before);
  TimeController::isGamePaused = false;
  Frames(1);
  EXPECT_LT(timer()->timeToCompleteLevel, before);
}

TEST_F(TimeControllerScene, AZeroSecondSlotTimesOutOnTheFirstFrameAndOnlyOnce) {
  LoadLevel(5);  // slot 5: 0 seconds; the first frame already took it below 0
  EXPECT_TRUE(TimeController::isTimeOver);
  EXPECT_TRUE(Active("TimeUpBanner"));
  EXPECT_EQ(Obj("TimeUpText")->GetComponent<engine::Text>()->text, "Time's Up You Are Late ");
  EXPECT_FALSE(Active("FailedPanel"));  // opens on the next update
  Frames(1);
  EXPECT_TRUE(Active("FailedPanel"));
  // The remainder freezes at the first value below 0. Finding the same number 50 frames later
  // shows that counting stopped, and the single fail event shows that the time-out did not repeat.
  const float reached = timer()->timeToCompleteLevel;
  EXPECT_LT(reached, 0.0f);
  Frames(50);
  EXPECT_EQ(timer()->timeToCompleteLevel, reached);
  EXPECT_EQ(Events("level_started_GamePlay_Fail_Level_5"), 1);
  EXPECT_FALSE(TimeController::isAttackMode);
  EXPECT_EQ(Obj("TimeLabel")->GetComponent<engine::Text>()->text, "00:00");
}

TEST_F(TimeControllerScene, FailTimeRestartsTenSecondsAndTimesOutAgain) {
  LoadLevel(5);
  Frames(10);  // timed out, then frozen behind Play
  // Hidden by hand so that finding it active again below proves the second time-out showed it.
  Obj("TimeUpBanner")->SetActive(false);
  timer()->starton_failtime();
  EXPECT_FALSE(TimeController::isTimeOver);
  EXPECT_EQ(timer()->timeToCompleteLevel, 10.0f);
  engine::Time::SetTimeScale(1);  // as a handler that lets play go on would
  Frames(1);
  // Even 9.99 formats as "00:09", so this label needs the full 10 seconds.
  EXPECT_EQ(Obj("TimeLabel")->GetComponent<engine::Text>()->text, "00:10");
  Frames(101);
  EXPECT_TRUE(TimeController::isTimeOver);
  EXPECT_TRUE(Active("TimeUpBanner"));
  Frames(1);
  // Asked again; the failure dialog is already open and only reports.
  EXPECT_EQ(Events("level_started_GamePlay_Fail_Level_5"), 2);
}

// Finishing by time-up clears the key a quit during the level left at 1; a failure
// by other means (a death, an empty magazine: both call the failure dialog) does not.
TEST_F(TimeControllerScene, TimeUpClearsTheStoredInventoryKeyOtherFailuresDoNot) {
  struct Case {
    const char* what;
    bool timeUp;  // else the failure dialog is asked for directly
    int after;
  } cases[] = {{"time-up", true, 0}, {"death", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::PlayerPrefs::SetInt(ironvale::keys::InventoryStoredToLoad, 1);
    LoadAndPlay(4);  // limit 30 s
    // 20 s leaves 10 of the 30; the 11 s added in the time-up case then overrun the limit.
    Seconds(20);
    ASSERT_FALSE(TimeController::isTimeOver);
    // Still 1 here, so neither loading nor playing clears the key and a later 0 comes from the
    // time-up. The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ironvale::keys::InventoryStoredToLoad, -1), 1);
    if (c.timeUp)
      Seconds(11);
    else
      dialogs()->Dia_Failed();
    Frames(1);
    EXPECT_EQ(TimeController::isTimeOver, c.timeUp);
    EXPECT_TRUE(Active("FailedPanel"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ironvale::keys::InventoryStoredToLoad, -1), c.after);
  }
}

TEST_F(TimeControllerScene, ATableWithoutTheSlotIsOneErrorLine) {
  eng->ResetToEmptyScene();
  ironvale::GlobalScripts::CurrLevelIndex = 5;
  auto* t = engine::GameObject::Create("Timer")->AddComponent<TimeController>();
  // Two entries fill slots 0 and 1, while level index 5 asks for slot 5.
  t->timeToCompleteLevels = {60, 60};
  eng.log().Clear();
  Frames(10);
  EXPECT_EQ(eng.log().Errors().size(), 1u);
  EXPECT_TRUE(eng.log().HasPrefix("Timer: TimeController has no time limit for level slot 5"));
  // A missing limit is not taken as 0 seconds, which would end the level at once.
  EXPECT_FALSE(TimeController::isTimeOver);
}

}  // namespace

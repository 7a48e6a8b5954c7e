/*
 * Drives the end-of-level, pause and loading dialogs in a small level scene and checks the outcome
 * through panel states, stored settings, analytics events, the log and the clips played. Each test
 * first loads the level, and those that need running time also press Play. Dialog state is partly
 * static and settings outlive a scene load, so tests set or clear what they depend on. Delays are
 * stepped through in frames of 0.1 s, and a requested scene load shows up in `loads` only after a
 * further frame.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "level/GameDialogs.h"
#include "level/GameManager1.h"
#include "platform/Engine.h"
#include "platform/media/AudioSource.h"
#include "platform/packages/SniperKit.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "tests/level/GameManager1Fixture.h"

namespace {

using engine::PlayerPrefs;
using engine::Time;
using ironvale::GameDialogs;
using ironvale::GlobalScripts;
namespace keys = ironvale::keys;

using GameDialogsScene = level_test::LevelScene;

// The music plays on the camera's audio source, apart from the "Dialogs" source whose one-shot
// clips the tests list.
bool MusicPlaying() {
  return engine::GameObject::Find("Main Camera")->GetComponent<engine::AudioSource>()->isPlaying();
}

TEST_F(GameDialogsScene, SuccessOpensOnceHoweverOftenItIsReported) {
  LoadAndPlay();
  // Starts at 1 so that the 0 read below proves the success dialog wrote it. The fallback -1 would
  // expose a missing key.
  PlayerPrefs::SetInt(keys::InventoryStoredToLoad, 1);
  // Two objectives-complete reports in quick succession.
  gm()->OnSuccessAfter();
  gm()->OnSuccessAfter();
  // The dialog opens about one second after a report, so twelve frames of 0.1 s let both pending
  // calls run.
  Seconds(1.2);
  EXPECT_TRUE(Active("SuccessPanel"));
  EXPECT_TRUE(dialogs()->diaCalled);
  EXPECT_TRUE(GameDialogs::isGameOver);
  EXPECT_FALSE(Active("PauseBtn"));
  EXPECT_FALSE(engine::sniper::Gun::showCrosshair);
  // The guard covers opening and not reporting: two calls give two events but one sound.
  EXPECT_EQ(Events("level_started_GamePlay_Success_Level_3"), 2);
  EXPECT_EQ(OneShots("Dialogs"), std::vector<std::string>{"level_complete"});
  EXPECT_EQ(PlayerPrefs::GetInt(keys::InventoryStoredToLoad, -1), 0);

  // A failure after the success only reports itself and stops the music.
  EXPECT_TRUE(MusicPlaying());
  dialogs()->Dia_Failed();
  EXPECT_EQ(Events("level_started_GamePlay_Fail_Level_3"), 1);
  EXPECT_FALSE(MusicPlaying());
  EXPECT_FALSE(Active("FailedPanel"));
  // The failure counter moves only when the failure dialog really opens, so a blocked failure
  // leaves no key behind.
  EXPECT_FALSE(PlayerPrefs::HasKey(keys::onfail));
}

TEST_F(GameDialogsScene, FailureOpensOnceWhileEveryCallReports) {
  LoadAndPlay();
  // The weapon running dry schedules a call every frame.
  for (int i = 0; i < 5; ++i) {
    dialogs()->Dia_Failed();
    Frames(1);
  }
  EXPECT_EQ(Events("level_started_GamePlay_Fail_Level_3"), 5);
  EXPECT_TRUE(Active("FailedPanel"));
  EXPECT_FALSE(Active("PauseBtn"));
  EXPECT_FALSE(Active("GameControls"));
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(OneShots("Dialogs"), std::vector<std::string>{"level_fail"});
  // Five calls reported five events, yet the counter rose once, because only the first call got
  // past the guard.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::onfail), 1);
}

TEST_F(GameDialogsScene, FailureCounterCyclesOverConsecutiveFailures) {
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    // A fresh scene brings a fresh dialogs object with its guard down. Without the reload only the
    // first failure would count; the counter itself lives in the settings and carries over.
    LoadLevel();
    dialogs()->Dia_Failed();
    seen.push_back(PlayerPrefs::GetInt(keys::onfail, -1));
  }
  // The stored value climbs to 4, then the fifth failure puts it back to 0 and the sixth gives 1
  // again.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0, 1}));

  PlayerPrefs::SetInt(keys::onfail, 9);  // anything from 4 on starts over
  LoadLevel();
  dialogs()->Dia_Failed();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::onfail), 0);
}

TEST_F(GameDialogsScene, CommercialBreakLoadsThenFreezes) {
  LoadAndPlay();
  dialogs()->Dia_CommercialBreak();
  EXPECT_TRUE(Active("CommercialPanel"));
  EXPECT_TRUE(Active("LoadingPannel"));
  EXPECT_FALSE(Active("PauseBtn"));
  // The loading panel stays for three seconds, so 32 frames of 0.1 s end just after the freeze.
  Seconds(3.2);
  EXPECT_FALSE(Active("LoadingPannel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(GameDialogsScene, CommercialBreakRightAfterARatingAnswerSkipsTheDelayAndTheFreeze) {
  LoadAndPlay();
  // The rating answer raises `rateUsFlag`, which the next commercial break reads and lowers again.
  gm()->OnRated();
  dialogs()->Dia_CommercialBreak();
  EXPECT_TRUE(Active("CommercialPanel"));
  EXPECT_FALSE(Active("LoadingPannel"));
  EXPECT_FALSE(GameDialogs::rateUsFlag);
  // Longer than the three-second delay, so a freeze that had been scheduled after all would show
  // by now.
  Seconds(5);
  EXPECT_EQ(Time::timeScale(), 1.0f);

  // The answer is used up: the next break loads and freezes again.
  dialogs()->Dia_CommercialBreak();
  EXPECT_TRUE(Active("LoadingPannel"));
}

// The first delay starts at 0 s and would end at 3 s. Time-up at 2 s replaces it with one ending
// at 5 s, so the panel must still be there at 3.5 s and gone at 5.2 s.
TEST_F(GameDialogsScene, TimesUpStopsTheRunningDelayAndStartsItsOwn) {
  LoadAndPlay();
  PlayerPrefs::SetInt(keys::InventoryStoredToLoad, 1);
  dialogs()->ShowAdd();
  Seconds(2);
  dialogs()->Dia_TimesUp();
  EXPECT_EQ(Events("level_started_GamePlay_TimesUp_Level_3"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::InventoryStoredToLoad, -1), 0);
  EXPECT_TRUE(Active("FailedPanel"));
  EXPECT_TRUE(Active("LoadingPannel"));
  EXPECT_FALSE(Active("PauseBtn"));
  EXPECT_FALSE(Active("GameControls"));
  // Time-up opens the same panel as a failure but plays no "level_fail" clip.
  EXPECT_TRUE(OneShots("Dialogs").empty());
  Seconds(1.5);  // the first delay would have ended here
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(Active("LoadingPannel"));
  Seconds(1.7);
  EXPECT_FALSE(Active("LoadingPannel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // Time-up is not guarded: the failure dialog may still open.
  EXPECT_FALSE(dialogs()->diaCalled);
}

// Memory and disk are listed apart because they can differ: after level 10 the setting in memory
// is 1 while the file still holds 11.
struct NextCase {
  int currentLevel;
  int levelOpen;
  int currentAfter;
  int openAfter;
  const char* scene;
  int savedCurrent;  // on disk
  bool unlocked;
};

class GameDialogsNext : public level_test::LevelScene,
                        public ::testing::WithParamInterface<NextCase> {};

TEST_P(GameDialogsNext, StoresUnlocksAndLoadsTheNextLevel) {
  const NextCase& c = GetParam();
  PlayerPrefs::SetInt(keys::CurrentLevel, c.currentLevel);
  PlayerPrefs::SetInt(keys::LevelOpen, c.levelOpen);
  // Levels count from 1 and the index from 0, so current level 4 is played as index 3.
  LoadAndPlay(c.currentLevel - 1);
  dialogs()->Dia_Success();
  // Drops the lines from loading and from the success dialog, so the log checks below see only
  // what Next wrote.
  eng.log().Clear();
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "NextBtn"));
  // The event carries the index before the step: level 4 reports 3, and the index is 4 afterwards.
  EXPECT_EQ(Events("level_started_GamePlay_Next_Level_" + std::to_string(c.currentLevel - 1)), 1);
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.currentLevel);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::CurrentLevel), c.currentAfter);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::LevelOpen), c.openAfter);
  // Reads the settings file afresh, which shows that Next saved and did not only change the values
  // in memory.
  EXPECT_EQ(SavedInt(keys::CurrentLevel), c.savedCurrent);
  EXPECT_EQ(SavedInt(keys::LevelOpen), c.openAfter);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(eng.log().Has("Next Press"));
  EXPECT_EQ(eng.log().HasPrefix("LevelOpen Increment "), c.unlocked);
  if (c.unlocked) {
    EXPECT_TRUE(eng.log().Has("LevelOpen Increment " + std::to_string(c.openAfter)));
  }
  // The load happens on the next frame, so everything above was checked while the old scene was
  // still there.
  Frames(1);
  EXPECT_EQ(loads, std::vector<std::string>{c.scene});
}

// A level is unlocked when the current one is also the highest open one: 4 of 4 opens 5, while 2
// of 6 leaves 6. Level 10 is the end, so 10 of 10 opens nothing.
INSTANTIATE_TEST_SUITE_P(
    Levels, GameDialogsNext,
    ::testing::Values(NextCase{4, 4, 5, 5, "GamePlay 7", 5, true},     // the highest unlocked
                      NextCase{2, 6, 3, 6, "GamePlay 7", 3, false},    // a replay
                      NextCase{9, 9, 10, 10, "GamePlay 7", 10, true},  // unlocks the last
                      // After the last level: back to the selection, level 1 kept in
                      // memory only (the selection screen saves when it opens).
                      NextCase{10, 10, 1, 10, "Mission 1", 11, false}),
    [](const ::testing::TestParamInfo<NextCase>& info) {
      // Gives names such as "Level4Open4". GoogleTest needs them unique within the suite and
      // accepts no spaces or punctuation, hence the plain words and numbers.
      return "Level" + std::to_string(info.param.currentLevel) + "Open" +
             std::to_string(info.param.levelOpen);
    });

// Next at the largest index (and the largest stored level) keeps them there instead
// of wrapping, in the first mission's scene and in the shared level scene alike.
TEST_F(GameDialogsScene, NextAtTheLargestIndexStaysThere) {
  // The scenes differ in what they store: Next in "GamePlay 7" raises the current level from 4 to
  // 5, while in "GamePlay" it stays 4. The index moves in both until it reaches INT_MAX.
  struct Case {
    const char* scene;
    int index;
    int currentLevel;
    int indexAfter;
    int currentAfter;
    const char* loaded;
  } cases[] = {
      {"GamePlay 7", INT_MAX - 1, 4, INT_MAX, 5, "GamePlay 7"},
      {"GamePlay 7", INT_MAX, 4, INT_MAX, 5, "GamePlay 7"},
      {"GamePlay 7", INT_MAX, INT_MAX, INT_MAX, INT_MAX, "GamePlay 7"},
      {"GamePlay", INT_MAX - 1, 4, INT_MAX, 4, "GamePlay"},
      {"GamePlay", INT_MAX, 4, INT_MAX, 4, "GamePlay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.index) + " " +
                 std::to_string(c.currentLevel));
    PlayerPrefs::SetInt(keys::CurrentLevel, c.currentLevel);
    PlayerPrefs::SetInt(keys::LevelOpen, 4);
    GlobalScripts::CurrLevelIndex = c.index;
    ASSERT_TRUE(eng->LoadSceneNow(c.scene));
    Frames(1);
    // Forgets the load just made by the test, so only the one caused by Next is compared.
    loads.clear();
    gm()->OnTapNext();
    EXPECT_EQ(Events("level_started_GamePlay_Next_Level_" + std::to_string(c.index)), 1);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.indexAfter);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::CurrentLevel), c.currentAfter);
    Frames(1);
    EXPECT_EQ(loads, std::vector<std::string>{c.loaded});
    // Several rows report the same event name for INT_MAX, so events left over from one row would
    // spoil the count of 1 in the next.
    analytics.events.clear();
  }
}

TEST_F(GameDialogsScene, NextLogsTheLevelsItCompares) {
  PlayerPrefs::SetInt(keys::CurrentLevel, 4);
  PlayerPrefs::SetInt(keys::LevelOpen, 4);
  LoadAndPlay();
  eng.log().Clear();
  dialogs()->Btn_Next();
  // The whole log is compared, so order counts too: both levels are logged before the unlock
  // raises 4 to 5.
  EXPECT_EQ(eng.log().Texts(),
            (std::vector<std::string>{"Next Press", "LevelOpen4", "CurrentLevel4",
                                      "LevelOpen Increment 5"}));
}

TEST_F(GameDialogsScene, ResetLevelLoadsGamePlayAndStartsTheCurrentController) {
  LoadLevel();
  Frames(10);  // frozen behind Play
  dialogs()->resetLevel();
  EXPECT_TRUE(eng.log().Has("Restet"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The controller is marked as played at once, before the requested scene has loaded.
  EXPECT_TRUE(gm()->GamePlayed);
  Frames(1);
  EXPECT_EQ(loads, std::vector<std::string>{"GamePlay"});

  // Without a play controller in the scene it only loads.
  eng->ResetToEmptyScene();
  // With the scene emptied there is no play controller, so `resetLevel` has to cope without one
  // and still request the load.
  auto* d = engine::GameObject::Create("Dialogs")->AddComponent<GameDialogs>();
  loads.clear();
  eng.log().Clear();
  d->resetLevel();
  Frames(1);
  EXPECT_TRUE(eng.log().Errors().empty());
  EXPECT_EQ(loads, std::vector<std::string>{"GamePlay"});
}

TEST_F(GameDialogsScene, ResumeButtonUnfreezesAndRestartsTheMusic) {
  LoadAndPlay();
  dialogs()->Dia_Failed();
  // The failure has stopped the music and hidden the pause button. Freezing by hand as well gives
  // Resume all three to undo.
  Time::SetTimeScale(0);
  eng.log().Clear();
  dialogs()->Btn_Resume();
  EXPECT_EQ(eng.log().Texts(), std::vector<std::string>{"btn_resue"});
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(Active("PauseBtn"));
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(OneShots("Dialogs"), (std::vector<std::string>{"level_fail", "click"}));
}

TEST_F(GameDialogsScene, StartingDialogsClearTheOutcomeFlags) {
  // Both flags are static and survive a scene load, so the dialogs have to lower them when they
  // start.
  GameDialogs::isGameOver = true;
  GameDialogs::rateUsFlag = true;
  LoadLevel();
  EXPECT_FALSE(GameDialogs::isGameOver);
  EXPECT_FALSE(GameDialogs::rateUsFlag);
  EXPECT_EQ(GameDialogs::instance.get(), dialogs());
}

// The buttons normally play a click on the dialogs' own audio source. Here that object has none,
// and this must not log an error.
TEST_F(GameDialogsScene, AnObjectWithoutAnAudioSourceStaysSilent) {
  eng->ResetToEmptyScene();
  auto* d = engine::GameObject::Create("Dialogs")->AddComponent<GameDialogs>();
  eng.log().Clear();
  d->Btn_Main();
  d->Btn_Restart();
  EXPECT_TRUE(eng.log().Errors().empty());
}

}  // namespace

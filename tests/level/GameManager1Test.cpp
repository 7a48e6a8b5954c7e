/*
 * Follows the play controller through a level: the freeze after loading, Play, pause, restart,
 * success, the advertising and rating steps, and quitting. Tests press scene buttons or call the
 * controller directly, then step frames of 0.1 s up to and past each delay to see that the effect
 * comes neither early nor late. Scaled time matters throughout, since delayed calls stand still
 * while the time scale is 0. The controller is replaced on every scene load, so `gm()` is asked
 * again after one.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/GameDialogs.h"
#include "level/GameManager1.h"
#include "level/TimeController.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/packages/SniperKit.h"
#include "state/Keys.h"
#include "tests/level/GameManager1Fixture.h"

namespace {

using engine::PlayerPrefs;
using engine::Time;
using ironvale::GameDialogs;
using ironvale::GameManager1;
using ironvale::TimeController;
namespace keys = ironvale::keys;

using GameManager1Scene = level_test::LevelScene;

TEST_F(GameManager1Scene, FreezesHalfASecondAfterLoadAndPlayStartsTheLevel) {
  LoadLevel();
  Frames(3);  // 0.4 s in
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(Active("HUD"));
  EXPECT_FALSE(Active("PlayButton"));

  Frames(4);  // 0.8 s in
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(Active("HUD"));
  EXPECT_TRUE(Active("PlayButton"));

  // Frozen: the countdown, delayed calls and routines all stand still.
  const float remaining = timer()->timeToCompleteLevel;
  // Both are due after 0.1 s of game time. The 100 frames below pass ten unscaled seconds, so
  // either would have fired had it ignored the freeze.
  gm()->Invoke("HideAttempts", 0.1f);
  timer()->StartCoroutine(timer()->Delay(0.1f));
  Frames(100);
  EXPECT_EQ(timer()->timeToCompleteLevel, remaining);
  EXPECT_TRUE(Obj("AttemptImage")->activeSelf());
  EXPECT_FALSE(Active("FailedPanel"));
  EXPECT_FALSE(gm()->GamePlayed);

  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "PlayButton"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(gm()->GamePlayed);
  EXPECT_TRUE(Active("HUD"));
  EXPECT_TRUE(Active("PauseBtn"));
  EXPECT_FALSE(Active("PlayButton"));
  EXPECT_TRUE(engine::sniper::Gun::showCrosshair);
  EXPECT_EQ(OneShots("GameManager"), std::vector<std::string>{"click"});
  EXPECT_FALSE(Active("TouchControls"));
  EXPECT_TRUE(Active("ControlGuide"));

  // The hidden attempt image shows that the delayed call ran, and the open failure panel that the
  // routine did.
  Frames(3);  // 0.3 s of play: the held calls ran, the touch rig waits
  EXPECT_LT(timer()->timeToCompleteLevel, remaining);
  EXPECT_FALSE(Obj("AttemptImage")->activeSelf());
  EXPECT_TRUE(Active("FailedPanel"));
  EXPECT_FALSE(Active("TouchControls"));

  Frames(3);  // 0.6 s of play
  EXPECT_TRUE(Active("TouchControls"));
  EXPECT_FALSE(Active("ControlGuide"));
}

// All three taps land before another frame runs, so they reach the same controller. Each is
// reported, but its `restart` flag lets only the first go on to the dialogs and the reload.
TEST_F(GameManager1Scene, RestartTappedThreeTimesReportsThreeTimesAndReloadsOnce) {
  LoadAndPlay();
  dialogs()->Dia_Failed();
  // Dereferenced only until the frames below reload the scene. After that the pointer serves just
  // for comparison with the new controller.
  GameManager1* before = gm();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "RestartBtn"));
  EXPECT_TRUE(before->restart);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // Only the first tap reaches the dialogs.
  EXPECT_EQ(OneShots("Dialogs"), (std::vector<std::string>{"level_fail", "click"}));
  Frames(10);
  EXPECT_EQ(Events("level_started_GamePlay_Restart_Level_3"), 3);
  EXPECT_EQ(loads, std::vector<std::string>{"GamePlay 7"});
  ASSERT_NE(gm(), nullptr);
  EXPECT_NE(gm(), before);
  EXPECT_FALSE(gm()->restart);
  EXPECT_EQ(gm()->addcall, 0);
}

TEST_F(GameManager1Scene, MainReportsAndLoadsTheModeSelection) {
  // Index 12 instead of the fixture's usual 3 shows that the event name follows the level being
  // played.
  LoadAndPlay(12);
  dialogs()->Dia_Failed();
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "MainBtn"));
  Frames(1);
  EXPECT_EQ(Events("level_started_GamePlay_Main_Level_12"), 1);
  EXPECT_EQ(loads, std::vector<std::string>{"ModeSelection"});
}

TEST_F(GameManager1Scene, PauseAndResumeGoThroughTheDialogs) {
  LoadAndPlay();
  // Lets a frame pass after Play before the pause button is pressed.
  Frames(1);
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "PauseBtn"));
  EXPECT_EQ(Events("level_started_GamePlay_Pause_Level_3"), 1);
  EXPECT_TRUE(Active("PausedPanel"));
  EXPECT_FALSE(Active("PauseBtn"));
  EXPECT_FALSE(Active("GameControls"));
  EXPECT_FALSE(engine::sniper::Gun::showCrosshair);
  EXPECT_EQ(Time::timeScale(), 1.0f);  // the pause dialog does not freeze

  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "ResumeBtn"));
  EXPECT_FALSE(Active("PausedPanel"));
  EXPECT_TRUE(Active("PauseBtn"));
  EXPECT_FALSE(Active("GameControls"));  // not brought back
  EXPECT_TRUE(engine::sniper::Gun::showCrosshair);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameManager1Scene, SuccessAfterWithAndWithoutNoNext) {
  // The scene binds both forms under one name: no argument, or a bool.
  struct Case {
    const char* arg;
    bool continueShown;
    bool controlsShown;
  };
  // The two forms are not equal even when the panel looks the same: no argument keeps the mobile
  // controls, "false" hides them. "true" hides them and the continue button as well.
  for (const Case& c :
       {Case{nullptr, true, true}, Case{"false", true, false}, Case{"true", false, false}}) {
    SCOPED_TRACE(c.arg ? c.arg : "no argument");
    LoadAndPlay();
    const std::string text = c.arg ? c.arg : "";
    // A null argument picks the form without parameters; otherwise the text is handed over and
    // read as a bool.
    ASSERT_TRUE(engine::CallOperation(*gm(), "OnSuccessAfter", c.arg ? &text : nullptr));
    EXPECT_FALSE(Active("PauseBtn"));
    EXPECT_EQ(Obj("mobileControls")->activeSelf(), c.controlsShown);
    // Brackets the one-second delay: closed after 0.9 s, open after 1.1 s.
    Frames(9);
    EXPECT_FALSE(Active("SuccessPanel"));
    Frames(2);
    EXPECT_TRUE(Active("SuccessPanel"));
    EXPECT_EQ(Obj("ContinueBtn")->activeSelf(), c.continueShown);
  }
}

TEST_F(GameManager1Scene, AltAddsAfterChoosesTheRatingPromptOnTheSecondAndFifthCycle) {
  struct Case {
    int addcall;
    int rateSeen;  // -1: not stored
    int rated;     // -1: not stored
    bool ratingPrompt;
  };
  // The prompt needs `addcall` 2 or 5, a `RateSeen` below 2 and a `Rated` other than 1. So {2, 1,
  // 0} still asks, while {2, 2, -1} has been put off twice and {5, -1, 1} is already rated.
  const Case cases[] = {{2, -1, -1, true}, {5, -1, -1, true},  {2, 1, 0, true},
                        {5, 0, -1, true},  {2, 2, -1, false},  {5, -1, 1, false},
                        {2, -1, 1, false}, {3, -1, -1, false}, {0, -1, -1, false},
                        {6, -1, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("addcall " + std::to_string(c.addcall) + ", RateSeen " +
                 std::to_string(c.rateSeen) + ", Rated " + std::to_string(c.rated));
    // Clears the answers of the previous row, since -1 means the key must be absent and not merely
    // 0.
    PlayerPrefs::DeleteAll();
    if (c.rateSeen >= 0) PlayerPrefs::SetInt(keys::RateSeen, c.rateSeen);
    if (c.rated >= 0) PlayerPrefs::SetInt(keys::Rated, c.rated);
    LoadAndPlay();
    eng.log().Clear();
    gm()->addcall = c.addcall;
    gm()->ShowAltAddsAfter();
    EXPECT_FALSE(Obj("mobileControls")->activeSelf());
    EXPECT_FALSE(Active("PauseBtn"));
    EXPECT_EQ(gm()->IsInvoking("OnSuccessRate"), c.ratingPrompt);
    EXPECT_EQ(gm()->IsInvoking("ShowAltAdds"), !c.ratingPrompt);
    // The log line belongs to the prompt on the second cycle only; the one on the fifth is silent.
    EXPECT_EQ(eng.log().Count("rateShow"), c.ratingPrompt && c.addcall == 2 ? 1 : 0);
    // The chosen step runs 5 s later.
    Frames(49);
    EXPECT_EQ(gm()->addcall, c.addcall);
    Frames(2);
    // The counter tells which step ran, because only the advertising step raises it: 3 becomes 4,
    // while a prompt at 2 leaves 2.
    EXPECT_EQ(gm()->addcall, c.ratingPrompt ? c.addcall : c.addcall + 1);
  }
}

TEST_F(GameManager1Scene, AltAddsShowTheLoadingPanelThenFreezeUntilTheAdsPanelCloses) {
  LoadAndPlay();
  gm()->ShowAltAdds();
  EXPECT_EQ(gm()->addcall, 1);
  EXPECT_TRUE(Active("LoadingPannel"));
  // The panel must last to 2.9 s and be gone by 3.1 s, when the freeze sets in.
  Seconds(2.9);
  EXPECT_TRUE(Active("LoadingPannel"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Seconds(0.2);
  EXPECT_FALSE(Active("LoadingPannel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);

  // Sets up by hand the state that closing has to undo: panel open, controls and pause button
  // hidden, time still frozen.
  Obj("CAdd")->SetActive(true);
  Obj("mobileControls")->SetActive(false);
  Obj("PauseBtn")->SetActive(false);
  gm()->closeCAdds();
  EXPECT_FALSE(Active("CAdd"));
  EXPECT_TRUE(Active("PauseBtn"));
  EXPECT_TRUE(Active("mobileControls"));  // the player object is in play
  EXPECT_EQ(Time::timeScale(), 1.0f);

  // With the player object inactive, closing the panel must leave the mobile controls hidden.
  Obj("Player")->SetActive(false);
  Obj("mobileControls")->SetActive(false);
  gm()->closeCAdds();
  EXPECT_FALSE(Obj("mobileControls")->activeSelf());
}

TEST_F(GameManager1Scene, RatingAnswersAreStored) {
  LoadAndPlay();
  gm()->OnRated();
  EXPECT_TRUE(GameDialogs::rateUsFlag);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Rated), 1);
  gm()->OnLater();
  gm()->OnLater();
  // "Later" is counted, not just flagged. Two calls reach 2, the value at which the rating prompt
  // is no longer offered.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::RateSeen), 2);
}

TEST_F(GameManager1Scene, QuittingDuringALevelStoresInventoryStoredToLoadInTheSavedFile) {
  LoadAndPlay();
  dialogs()->Dia_Success();  // stores 0 ...
  EXPECT_EQ(PlayerPrefs::GetInt(keys::InventoryStoredToLoad, -1), 0);
  // The file is read only after the shutdown, because the 1 is written and saved on the way out,
  // replacing the 0 from the success dialog.
  eng->Shutdown();  // ... and quitting stores 1, saved with the store
  EXPECT_EQ(SavedInt(keys::InventoryStoredToLoad), 1);
}

TEST_F(GameManager1Scene, InstanceIsTheCurrentScenesController) {
  LoadLevel();
  const engine::StaticFieldInfo* f = engine::Registry::Get().FindStatic("GameManager1.instance");
  ASSERT_NE(f, nullptr);
  // The registry shows the static reference as its object's name, and as null once the scene
  // holding that object is gone.
  EXPECT_EQ(f->get(), "GameManager");
  eng->ResetToEmptyScene();
  EXPECT_TRUE(f->get().is_null());
}

}  // namespace

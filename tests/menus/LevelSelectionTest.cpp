/*
 * Opens the level selection screens of the four missions in a test engine and checks which levels
 * unlock, what gets stored and which scene follows. Where progress matters it is put in
 * PlayerPrefs before the scene opens, because the screen reads and clamps its key on opening;
 * buttons or handlers then run and frames are stepped until the load. Results come from the scene
 * objects, the settings file, the log and the recorded events. The first mission has its own
 * tests, since it also resets the time scale and stores the current level, while missions two to
 * four share one table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "menus/MissionFourSelection.h"
#include "menus/MissionOneSelection.h"
#include "menus/MissionThreeSelection.h"
#include "menus/MissionTwoSelection.h"
#include "platform/Transform.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"
#include "tests/menus/MenuTestUtil.h"

namespace {

using engine::PlayerPrefs;
using ironvale::GlobalScripts;
using ironvale::LevelSelectionFamily;
using ironvale::MissionOneSelection;
namespace keys = ironvale::keys;

class LevelSelectionScreen : public menus_test::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The mode selection and both gameplay entries share this one fixture, so tests tell the
    // destinations apart by build index or scene name, not by content.
    const std::string next = menus_test::Fixture("next_screen.json");
    // The order of the game's build list.
    eng->SetBuildList({{2, "ModeSelection", next},
                       {3, "Mission 1", menus_test::Fixture("mission_one.json")},
                       {4, "GamePlay 7", next},
                       {5, "Mission 2", menus_test::Fixture("mission_two.json")},
                       {6, "Mission 3", menus_test::Fixture("mission_three.json")},
                       {7, "Mission 4", menus_test::Fixture("mission_four.json")},
                       {8, "GamePlay", next}});
  }

  MissionOneSelection* first() { return Screen<MissionOneSelection>("Selection"); }
  // Looks the component up by its family type, so one helper serves the screens of missions two to
  // four.
  LevelSelectionFamily* family() { return Screen<LevelSelectionFamily>("Selection"); }

  struct ButtonState {
    bool interactable;
    bool lockShown;
    bool operator==(const ButtonState&) const = default;
  };
  // The lock overlay has to stay the button's first child in the fixtures. Its own active flag is
  // read, so the answer does not depend on whether the parents are shown.
  ButtonState Level(int n) {
    engine::GameObject* b = Obj("Level" + std::to_string(n));
    return {b->GetComponent<engine::Button>()->interactable,
            b->transform()->GetChild(0)->gameObject()->activeSelf()};
  }
  // Buttons 1..open unlocked without their overlay, the rest as the scene left them.
  void ExpectUnlocked(int open) {
    for (int n = 1; n <= 10; ++n)
      EXPECT_EQ(Level(n), (n <= open ? ButtonState{true, false} : ButtonState{false, true}))
          << "level button " << n;
  }

  std::string Percent() { return Obj("Percent")->GetComponent<engine::Text>()->text; }
  float Bar() { return Obj("LoadingBar")->GetComponent<engine::Slider>()->value(); }
  // Brings the angle into 0 to 360, so a circle turned by -150 degrees reads 210 whichever sign
  // the transform reports.
  float CircleZ(const std::string& name) {
    float z = Obj(name)->transform()->localEulerAngles().z;
    return std::fmod(z + 360.0f, 360.0f);
  }
  // Reads the settings file through a second store, so a value that was set in PlayerPrefs but not
  // yet written to disk does not count. A missing key gives -1.
  int SavedInt(const std::string& key) {
    engine::SettingsStore s(eng.dataDir() / eng->config().settingsFile);
    s.Load();
    return s.HasKey(key) ? s.GetInt(key) : -1;
  }
};

// ---- the first mission's screen ----

TEST_F(LevelSelectionScreen, FirstScreenClampsTheStoredProgressToOneToTenAndSavesIt) {
  struct Case {
    std::optional<int> stored;
    int expected;
  } cases[] = {{std::nullopt, 1}, {-2, 1}, {0, 1}, {4, 4}, {10, 10}, {11, 10}, {14, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    // The previous round left its clamped value under this key, so it is removed before the next
    // one is set up.
    PlayerPrefs::DeleteKey(keys::LevelOpen);
    if (c.stored) PlayerPrefs::SetInt(keys::LevelOpen, *c.stored);
    eng.log().Clear();
    Open("Mission 1");
    // The log carries the raw value from before the clamp: a stored 14 is logged as 14 while the
    // key becomes 10, and an absent key is logged as 0.
    EXPECT_TRUE(eng.log().Has("Levlssss" + std::to_string(c.stored.value_or(0))));
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LevelOpen), c.expected);
    EXPECT_EQ(SavedInt(keys::LevelOpen), c.expected);
    EXPECT_EQ(first()->levelOpen, c.expected);
    ExpectUnlocked(c.expected);
  }
}

TEST_F(LevelSelectionScreen, WithFourOpenOnlyTheFirstFourButtonsTakeAClick) {
  PlayerPrefs::SetInt(keys::LevelOpen, 4);
  Open("Mission 1");
  ExpectUnlocked(4);
  EXPECT_FALSE(engine::ui::PressButtonNamed(*eng, "Level5"));
  // The flag is static, so it is checked through the class; the refused press on a locked button
  // must not have started a load.
  EXPECT_FALSE(MissionOneSelection::loadcheck);
  EXPECT_TRUE(engine::ui::PressButtonNamed(*eng, "Level4"));
}

TEST_F(LevelSelectionScreen, FirstVisitStoresLevelOneAndLaterVisitsKeepTheStoredLevel) {
  engine::Time::SetTimeScale(0);  // left frozen by a level's dialog
  Open("Mission 1");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::CurrentLevel), 1);
  EXPECT_EQ(SavedInt(keys::CurrentLevel), 1);

  // Six differs from the first-visit default of 1, so a second visit that stored the default again
  // would show here.
  PlayerPrefs::SetInt(keys::CurrentLevel, 6);
  Open("Mission 1");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::CurrentLevel), 6);
}

TEST_F(LevelSelectionScreen, ALevelButtonRecordsTheLevelAndLoadsTheLevelSceneAtHalfABar) {
  PlayerPrefs::SetInt(keys::LevelOpen, 4);
  // Seven differs from the index button 4 stores, which shows the order: the event reports the old
  // index 7 first, then the index becomes 3, the zero-based number of level 4.
  GlobalScripts::CurrLevelIndex = 7;
  Open("Mission 1");
  // Frozen after opening, because opening the screen sets the scale back to 1 itself; the press
  // has to do so again or the bar would not move.
  engine::Time::SetTimeScale(0);
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Level4"));

  EXPECT_EQ(events(), std::vector<std::string>{"level_started_Level_No_7"});
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 3);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::CurrentLevel), 4);
  EXPECT_EQ(SavedInt(keys::CurrentLevel), 4);
  EXPECT_EQ(MissionOneSelection::levelLoaded, "4");
  EXPECT_TRUE(MissionOneSelection::loadcheck);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Active("Loading"));
  EXPECT_FALSE(Active("Levels"));
  EXPECT_FALSE(Active("BackButton"));

  // The percentage of the last frame before the level scene takes over.
  std::string shown;
  int frames = 0;
  // The percentage is read before each frame because its text object goes away with the scene. The
  // cap of 1000 frames ends the loop if the load never comes.
  while (activeIndex() == 3 && frames++ < 1000) {
    shown = Percent();
    Frames(1, 1.0 / 60.0);
  }
  EXPECT_EQ(activeIndex(), 4);
  EXPECT_EQ(shown, "<size=15>50</size>");
  // The bar gains 0.1 per second, so half a bar takes 5 seconds, or 300 frames at 60 per second;
  // the tolerance allows three frames either way.
  EXPECT_NEAR(frames / 60.0, 5.0, 0.05);
}

TEST_F(LevelSelectionScreen, TheCirclesTurnOppositeWaysOnTheClockTheScreenIsSetTo) {
  Open("Mission 1");
  first()->ChangeScene("2");
  Frames(5);  // half a second of game time
  // The circles turn 300 degrees per second, so half a second gives 150 degrees, and the one going
  // the other way reads 210.
  EXPECT_NEAR(CircleZ("Circle"), 360.0f - 150.0f, 0.5f);
  EXPECT_NEAR(CircleZ("Circle1"), 150.0f, 0.5f);
  EXPECT_NEAR(CircleZ("Circle2"), 150.0f, 0.5f);
  EXPECT_NEAR(Bar(), 0.05f, 1e-4f);
  EXPECT_EQ(Percent(), "<size=15>5</size>");

  // On real time the circles keep their pace when the game runs at half speed;
  // the bar always follows the game clock.
  first()->useTimeScale = false;
  engine::Time::SetTimeScale(0.5f);
  Frames(5);
  // Five more frames are half a second of real time but a quarter second of game time: the circle
  // goes from 150 to 300 degrees, the bar from 0.05 to 0.075.
  EXPECT_NEAR(CircleZ("Circle1"), 300.0f, 0.5f);
  EXPECT_NEAR(Bar(), 0.075f, 1e-4f);
}

TEST_F(LevelSelectionScreen, TheLoadingAnimationKeepsRunningOnTheNextVisit) {
  Open("Mission 1");
  first()->ChangeScene("1");
  Seconds(6);
  ASSERT_EQ(activeIndex(), 4);

  Open("Mission 1");
  EXPECT_FALSE(Active("Loading"));
  const float bar = Bar();
  Frames(10);
  // The growth is compared rather than the value: ten frames add 0.1, the pace of a first visit,
  // although the loading panel is hidden.
  EXPECT_NEAR(Bar() - bar, 0.1f, 1e-4f);
}

TEST_F(LevelSelectionScreen, ANumberOutsideOneToTenIsStoredButNoLevelLoads) {
  struct Case {
    const char* text;
    int stored;  // -1: nothing stored
  } cases[] = {{"0", 0}, {"11", 11}, {"-3", -3}, {" 12 ", 12}, {"abc", -1}, {"4x", -1}, {"", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    PlayerPrefs::DeleteKey(keys::CurrentLevel);
    Open("Mission 1");
    // Opening the screen stores level 1 when the key is absent, so the key is deleted again;
    // otherwise that 1 would pass for something ChangeScene had stored.
    PlayerPrefs::DeleteKey(keys::CurrentLevel);
    eng.log().Clear();
    first()->ChangeScene(c.text);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::CurrentLevel, -1), c.stored);
    EXPECT_EQ(eng.log().Errors().size(), c.stored == -1 ? 1u : 0u);
    // The text is kept as passed, spaces included, even where the stored number is parsed from it
    // (\" 12 \" stores 12) or parsing fails.
    EXPECT_EQ(MissionOneSelection::levelLoaded, c.text);
    EXPECT_TRUE(Active("Loading"));
    // Six seconds is past the five at which a valid level loads, so still being on index 3 means
    // that no load is coming.
    Seconds(6);
    EXPECT_EQ(activeIndex(), 3);
  }
}

TEST_F(LevelSelectionScreen, SetGlobalIndexReportsThePreviousIndex) {
  Open("Mission 1");
  GlobalScripts::CurrLevelIndex = 3;
  first()->setGlobalIndex(12);
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 12);
  first()->setGlobalIndex(0);
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
  // An event names the index held before its call, so 3 and 12 are reported and the final 0 is
  // not.
  EXPECT_EQ(events(),
            (std::vector<std::string>{"level_started_Level_No_3", "level_started_Level_No_12"}));
}

TEST_F(LevelSelectionScreen, FirstScreenBackReportsAndGoesToTheModeSelection) {
  Open("Mission 1");
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "BackButton"));
  Frames(1);
  EXPECT_EQ(activeIndex(), 2);
  EXPECT_EQ(events(), std::vector<std::string>{"level_started_Back_Main_Menu"});
}

// ---- the family: second, third and fourth missions ----

struct FamilyScreen {
  const char* scene;
  const char* key;
  // Start of the line logged on opening; the raw stored value follows it.
  const char* log;
  int level7Index;  // what level button 7 stores
};
const FamilyScreen kFamily[] = {
    {"Mission 2", keys::Tank2, "Open Truck2 Level: ", 16},
    {"Mission 3", keys::Tank3, "Open Truck1 Level: ", 26},
    {"Mission 4", keys::Tank4, "Open Truck1 Level: ", 36},
};

TEST_F(LevelSelectionScreen, FamilyScreensClampTheirOwnProgressKeyToOneToTen) {
  struct Case {
    std::optional<int> stored;
    int expected;
  } cases[] = {{std::nullopt, 1}, {0, 1}, {4, 4}, {9, 9}, {10, 10}, {14, 10}};
  for (const FamilyScreen& s : kFamily)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(s.scene) + ", " + (c.stored ? std::to_string(*c.stored) : "absent"));
      // Everything is cleared, not just the mission's key, because the checks below require the
      // first mission's keys to be absent.
      PlayerPrefs::DeleteAll();
      if (c.stored) PlayerPrefs::SetInt(s.key, *c.stored);
      eng.log().Clear();
      engine::Time::SetTimeScale(0.5f);
      Open(s.scene);
      EXPECT_TRUE(eng.log().Has(s.log + std::to_string(c.stored.value_or(0))));
      EXPECT_EQ(PlayerPrefs::GetInt(s.key), c.expected);
      EXPECT_EQ(family()->levelOpen, c.expected);
      ExpectUnlocked(c.expected);
      // Only their own key; no time-scale reset, no level stored.
      EXPECT_EQ(engine::Time::timeScale(), 0.5f);
      EXPECT_FALSE(PlayerPrefs::HasKey(keys::LevelOpen));
      EXPECT_FALSE(PlayerPrefs::HasKey(keys::CurrentLevel));
    }
}

TEST_F(LevelSelectionScreen, FamilyLevelButtonSevenStoresItsMissionsIndexAndLoadsGamePlay) {
  for (const FamilyScreen& s : kFamily) {
    SCOPED_TRACE(s.scene);
    PlayerPrefs::SetInt(s.key, 10);
    Open(s.scene);
    ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Level7"));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, s.level7Index);
    EXPECT_EQ(OneShots("Selection"), 1);
    EXPECT_TRUE(Active("Loading"));
    EXPECT_FALSE(Active("Levels"));
    EXPECT_FALSE(Active("BackButton"));
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::CurrentLevel));
    // The family screens load at about ten seconds, twice the first mission's wait: nothing at
    // 9.9, exactly one load by 10.1.
    Seconds(9.9);
    EXPECT_TRUE(loads.empty());
    Seconds(0.2);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].name, "GamePlay");
    EXPECT_TRUE(events().empty());
  }
}

TEST_F(LevelSelectionScreen, FamilyButtonsCoverTheirMissionsTenIndices) {
  for (const FamilyScreen& s : kFamily) {
    SCOPED_TRACE(s.scene);
    Open(s.scene);
    // Button 7 is six places after button 1, so mission 2 starts at 16 - 6 = 10 and its ten
    // buttons cover 10 to 19.
    const int base = s.level7Index - 6;
    void (LevelSelectionFamily::*buttons[])() = {
        &LevelSelectionFamily::OnBtnLevel1, &LevelSelectionFamily::OnBtnLevel2,
        &LevelSelectionFamily::OnBtnLevel3, &LevelSelectionFamily::OnBtnLevel4,
        &LevelSelectionFamily::OnBtnLevel5, &LevelSelectionFamily::OnBtnLevel6,
        &LevelSelectionFamily::OnBtnLevel7, &LevelSelectionFamily::OnBtnLevel8,
        &LevelSelectionFamily::OnBtnLevel9, &LevelSelectionFamily::OnBtnLevel10};
    // Calling the handlers directly bypasses the buttons' interactable state, so levels 2 to 10
    // can be tried without storing any progress.
    for (int n = 0; n < 10; ++n) {
      (family()->*buttons[n])();
      EXPECT_EQ(GlobalScripts::CurrLevelIndex, base + n) << "button " << n + 1;
    }
  }
}

// Every mission's Back returns to the mode selection (build index 2), wherever the
// build list puts the screen.
TEST_F(LevelSelectionScreen, FamilyBackReturnsToTheModeSelectionWithAClick) {
  for (const FamilyScreen& s : kFamily) {
    SCOPED_TRACE(s.scene);
    Open(s.scene);
    ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "BackButton"));
    // Counted before the frame ends, since the scene change then takes the Selection object and
    // its audio source away.
    EXPECT_EQ(OneShots("Selection"), 1);
    Frames(1);
    EXPECT_EQ(activeIndex(), 2);
    EXPECT_EQ(eng->activeScene().name(), "ModeSelection");
  }
}

}  // namespace

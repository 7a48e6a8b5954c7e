// The game's own menu scenes (scenes/ in the content folder): each loads and runs
// without an error line, and their buttons are wired the way the screens expect.
#include <gtest/gtest.h>

#include <string>

#include "menus/HorseSelection.h"
#include "menus/MissionOneSelection.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "state/Keys.h"
#include "tests/menus/MenuTestUtil.h"
#include "tests/support/LogFaults.h"

namespace {

using engine::PlayerPrefs;
using ironvale::GlobalScripts;
namespace keys = ironvale::keys;

// Runs on the game's own build list instead of fixture scenes, so names, indices and button wiring
// are checked as the content defines them.
class MenuScenes : public menus_test::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an empty
    // build list.
    ASSERT_TRUE(eng->LoadBuildList());
  }
  // A missing scene is reported as a non-fatal failure and yields -1, so the caller's comparison
  // still runs.
  int IndexOf(const std::string& name) {
    const engine::BuildEntry* e = eng->FindBuildEntry(name);
    EXPECT_NE(e, nullptr) << name << " is not in the build list";
    return e ? e->index : -1;
  }
  // The assertion ends only this helper; after a failed press the calling test carries on.
  void Press(const std::string& name) {
    ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, name)) << name;
  }
};

TEST_F(MenuScenes, TheMenusSitWhereTheScreensNavigate) {
  EXPECT_EQ(IndexOf("Mission 1"), 3);
  EXPECT_EQ(IndexOf("GamePlay 7"), 4);
  EXPECT_NE(eng->FindBuildEntry("GamePlay"), nullptr);
  EXPECT_NE(eng->FindBuildEntry("SpinWheel"), nullptr);
  for (int i = 0; i <= 2; ++i) EXPECT_NE(eng->FindBuildEntry(i), nullptr) << i;
}

TEST_F(MenuScenes, EveryMenuSceneRunsWithoutAnErrorLine) {
  for (const char* name : {"Consent", "Mainmenu", "ModeSelection", "Mission 1", "Mission 2",
                           "Mission 3", "Mission 4", "CharacterSelection"}) {
    SCOPED_TRACE(name);
    // Cleared before the scene opens, so faults logged while loading count too and belong to this
    // scene alone.
    eng.log().Clear();
    Open(name);
    Seconds(2);
    EXPECT_TRUE(testing_support::Faults(eng.log()).empty()) << ::testing::PrintToString(testing_support::Faults(eng.log()));
  }
}

TEST_F(MenuScenes, EachFirstMissionButtonStoresItsLevelAndItsIndex) {
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    // Ten open levels leave each of the ten lock objects inactive, which is asserted before the
    // press.
    PlayerPrefs::SetInt(keys::LevelOpen, 10);
    Open("Mission 1");
    ASSERT_FALSE(Active("Lock" + std::to_string(n)));
    Press("Level" + std::to_string(n));
    EXPECT_EQ(PlayerPrefs::GetInt(keys::CurrentLevel), n);
    // The stored level counts from 1 and the index from 0: Level7 stores 7 and sets index 6.
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, n - 1);
    // The level scene does not follow the press at once; 51 frames of 0.1 seconds must be enough
    // to reach index 4.
    Seconds(5.1);
    EXPECT_EQ(activeIndex(), 4);
  }
}

TEST_F(MenuScenes, EachFamilyButtonStoresItsMissionsIndexAndBackReturnsToTheModeSelection) {
  for (int mission = 2; mission <= 4; ++mission) {
    const std::string scene = "Mission " + std::to_string(mission);
    SCOPED_TRACE(scene);
    // Missions 2 to 4 each keep their progress under their own key, unlike the first, which uses
    // LevelOpen.
    PlayerPrefs::SetInt(mission == 2 ? keys::Tank2 : mission == 3 ? keys::Tank3 : keys::Tank4, 10);
    for (int n = 1; n <= 10; ++n) {
      Open(scene);
      Press("Level" + std::to_string(n));
      // Each mission takes a block of ten indices: button 1 of Mission 2 gives 10, button 10 of
      // Mission 4 gives 39.
      EXPECT_EQ(GlobalScripts::CurrLevelIndex, 10 * (mission - 1) + n - 1) << "button " << n;
    }
    Open(scene);
    Press("BackButton");
    Frames(1);
    EXPECT_EQ(eng->activeScene().name(), "ModeSelection");
  }
}

TEST_F(MenuScenes, TheMissionListOpensEveryUnlockedMission) {
  for (int mission = 1; mission <= 3; ++mission) {
    SCOPED_TRACE(mission);
    // Three is the highest progress the mode selection accepts, and it stays stored for the
    // locked-entry check after the loop.
    PlayerPrefs::SetInt(keys::LevelOpen, 3);
    Open("ModeSelection");
    Press("Missions");
    Frames(1);
    Press("Mission" + std::to_string(mission));
    Frames(1);
    EXPECT_EQ(eng->activeScene().name(), "Mission " + std::to_string(mission));
  }
  // The fourth entry stays locked: the mission list opens at most three.
  Open("ModeSelection");
  Press("Missions");
  Frames(1);
  EXPECT_FALSE(engine::ui::PressButtonNamed(*eng, "Mission4"));
}

TEST_F(MenuScenes, TheCharacterCarouselSitsBetweenTheLastMissionAndTheLevelScene) {
  Open("CharacterSelection");
  Press("Back");
  Frames(2);
  EXPECT_EQ(eng->activeScene().name(), "Mission 4");
  Open("CharacterSelection");
  Press("Continue");
  Frames(2);
  EXPECT_EQ(eng->activeScene().name(), "GamePlay");
}

TEST_F(MenuScenes, TheMainMenusSpinButtonOpensTheWheelWhoseBackStartsOver) {
  Open("Mainmenu");
  Press("Spin");
  Frames(1);
  EXPECT_EQ(eng->activeScene().name(), "SpinWheel");
  Press("Return");
  Frames(1);
  // Return leads to the first scene of the build list, not back to the main menu that opened the
  // wheel.
  EXPECT_EQ(activeIndex(), 0);
}

}  // namespace

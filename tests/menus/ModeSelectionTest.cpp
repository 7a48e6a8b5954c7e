/*
 * Checks the mode selection screen by storing preferences, opening a fixture scene, pressing its
 * buttons by name and reading back what changed. Results show up in the stored preferences, in
 * static fields shared between screens and in the list of scene loads recorded from the trace.
 * Opening the scene runs the screen's start, which rewrites some preferences, so values meant as
 * its input must be stored before that. A press takes effect at once, but a scene change needs at
 * least one more frame.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "menus/MissionSelection.h"
#include "platform/ui/Button.h"
#include "state/Keys.h"
#include "tests/menus/MenuTestUtil.h"

namespace {

using engine::PlayerPrefs;
using ironvale::GlobalScripts;
using ironvale::MissionSelection;
namespace keys = ironvale::keys;

class ModeSelectionScreen : public menus_test::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    const std::string next = menus_test::Fixture("next_screen.json");
    // Indices are given explicitly and 4 is left out. The other entries share one fixture file, so
    // a test tells where it arrived by scene name or index, not by content.
    eng->SetBuildList({{1, "MainMenu", next},
                       {2, "ModeSelection", menus_test::Fixture("mode_selection.json")},
                       {3, "Mission 1", next},
                       {5, "GamePlay", next}});
  }
  MissionSelection* screen() { return Screen<MissionSelection>("Selection"); }
  // How many mission entries take a click.
  int Unlocked() {
    int n = 0;
    // Each interactable flag adds 0 or 1, so the sum is the number of open entries.
    for (int i = 1; i <= 4; ++i)
      n += Obj("Mission" + std::to_string(i))->GetComponent<engine::Button>()->interactable;
    return n;
  }
};

TEST_F(ModeSelectionScreen, StoredProgressIsClampedToOneToThreeMissionEntries) {
  struct Case {
    std::optional<int> stored;
    int expected;
  } cases[] = {{std::nullopt, 1}, {-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {7, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    // The screen writes the clamped value back, so the key is removed to keep one case's result
    // out of the next.
    PlayerPrefs::DeleteKey(keys::LevelOpen);
    if (c.stored) PlayerPrefs::SetInt(keys::LevelOpen, *c.stored);
    eng.log().Clear();
    Open("ModeSelection");
    // The log line carries the value before clamping: a stored 7 logs 7 although 3 is then saved,
    // and an absent key logs 0.
    EXPECT_TRUE(eng.log().Has("Levlssss" + std::to_string(c.stored.value_or(0))));
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LevelOpen), c.expected);
    EXPECT_EQ(screen()->levelOpen, c.expected);
    EXPECT_EQ(Unlocked(), c.expected);
  }
}

TEST_F(ModeSelectionScreen, ALockedMissionEntryTakesNoClick) {
  Open("ModeSelection");
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Missions"));
  EXPECT_FALSE(engine::ui::PressButtonNamed(*eng, "Mission2"));
  Frames(1);
  EXPECT_EQ(activeIndex(), 2);
}

TEST_F(ModeSelectionScreen, FreeBattleAlwaysPlaysIndexTenInTheLastWeatherAfterTenSeconds) {
  PlayerPrefs::SetInt(keys::Mode, 1);
  GlobalScripts::CurrLevelIndex = 4;
  Open("ModeSelection");
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Mode, -1), 0);  // the screen's start
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Night"));
  ASSERT_EQ(PlayerPrefs::GetInt(keys::Enviroment), 2);
  // Taken in scaled game time, the same clock as the recorded load time it is compared with below.
  const double pressed = engine::Time::time();
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "FreeBattle"));

  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 10);
  // Night had stored 2 just before, so this 3 comes from the FreeBattle press.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Enviroment), 3);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Mode), 2);
  EXPECT_EQ(OneShots("Selection"), 1);
  for (const char* hidden : {"Missions", "FreeBattle", "Background", "MissionList", "Buttons"})
    EXPECT_FALSE(Active(hidden)) << hidden;
  EXPECT_TRUE(Active("Loading"));

  // Ten seconds of game time: at half speed twenty real seconds.
  engine::Time::SetTimeScale(0.5f);
  // 19.8 real seconds are 9.9 game seconds, just short of the load; the next 0.4 bring it to 10.1.
  // One frame is 0.05 game seconds, hence the tolerance of 0.06.
  Seconds(19.8);
  EXPECT_TRUE(loads.empty());
  Seconds(0.4);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].name, "GamePlay");
  EXPECT_NEAR(loads[0].time - pressed, 10.0, 0.06);
}

TEST_F(ModeSelectionScreen, TheChosenWeatherStaysForTheMissionAndStartResetsOnlyTheMode) {
  PlayerPrefs::SetInt(keys::Mode, 2);
  PlayerPrefs::SetInt(keys::Enviroment, 1);
  Open("ModeSelection");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Mode, -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Enviroment), 1);

  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Night"));
  EXPECT_EQ(OneShots("Selection"), 0);  // the weather buttons make no sound
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Missions"));
  EXPECT_TRUE(Active("MissionList"));
  EXPECT_FALSE(Active("Missions"));
  EXPECT_FALSE(Active("FreeBattle"));
  EXPECT_TRUE(Active("Buttons"));

  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Mission1"));
  // The static name is set during the press itself, while the scene becomes active in the next
  // frame.
  EXPECT_EQ(MissionSelection::levelLoaded, "Mission 1");
  Frames(1);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].name, "Mission 1");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Enviroment), 2);
  EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
}

TEST_F(ModeSelectionScreen, BackGoesToTheMainMenu) {
  Open("ModeSelection");
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Back"));
  // Counted before the frame runs, because the lookup searches the active scene and this one is
  // about to be replaced.
  EXPECT_EQ(OneShots("Selection"), 1);
  Frames(1);
  EXPECT_EQ(activeIndex(), 1);
}

}  // namespace

/*
 * Runs the horse carousel, the list tuner and the scene field registry against small fixture
 * scenes and checks what each leaves behind. The carousel tests load a scene, let a frame run
 * Start, then step by direct calls, named buttons or arrow keys, and read the outcome from active
 * objects, PlayerPrefs and the log. Stored preferences are the carousel's input as well as its
 * output, so a test sets them before the frame that runs Start. The tuner tests build their own
 * engine because the platform is fixed by its config, and the last test only queries registered
 * field metadata.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/HorseSelection.h"
#include "menus/MainMenu.h"
#include "menus/changeValueScroll.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "state/Keys.h"
#include "tests/menus/ExtrasTestUtil.h"

namespace {

using engine::PlayerPrefs;
using ironvale::HorseSelection;
namespace keys = ironvale::keys;

class HorseSelectionScene : public extras_test::ExtrasTest {
 protected:
  void SetUp() override {
    ExtrasTest::SetUp();
    // The carousel scene sits at index 2 with a scene on either side, so Back must reach 1 and
    // Continue must reach 3.
    eng->SetBuildList({{0, "Consent", extras_test::Fixture("extras_placeholder.json")},
                       {1, "Before", extras_test::Fixture("extras_placeholder.json")},
                       {2, "Horses", extras_test::Fixture("extras_horse.json")},
                       {3, "After", extras_test::Fixture("extras_placeholder.json")}});
  }
  HorseSelection* carousel() { return On<HorseSelection>("Carousel"); }
  // The entries shown, by index.
  std::vector<int> Shown() {
    // Looks at Horse0 to Horse2 only, which fits the three-entry scene; the four-entry test checks
    // its objects itself.
    std::vector<int> out;
    for (int i = 0; i < 3; ++i)
      if (Active("Horse" + std::to_string(i))) out.push_back(i);
    return out;
  }
  // A failed ASSERT here returns from this helper only, so the calling test carries on with its
  // next line.
  void Press(const std::string& button) { ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, button)); }
};

TEST_F(HorseSelectionScene, StartShowsTheFirstEntryAndResetsTheChoice) {
  // These values all differ from what is expected after Start, so a pass means Start wrote them:
  // the flag goes from false to true, the selection from 2 to 0, the time scale from 0 to 1.
  ironvale::MainMenu::mainmenufirst = false;
  PlayerPrefs::SetInt(keys::SelectedHorse, 2);
  PlayerPrefs::SetInt(keys::Playerselect1, 1);
  engine::Time::SetTimeScale(0);
  // Loading without running a frame leaves Start pending, which lets the scene's own state be
  // checked first.
  ASSERT_TRUE(eng->LoadSceneNow("Horses"));
  // Every entry starts shown in the scene; the carousel keeps one.
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(Active("Continue"));
  Frames(1);

  EXPECT_TRUE(ironvale::MainMenu::mainmenufirst);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Shown(), std::vector<int>{0});
  EXPECT_EQ(carousel()->_currentID, 0);
  EXPECT_EQ(carousel()->levelOpen, 1);
  // The fallback of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::SelectedHorse, -1), 0);
  EXPECT_TRUE(Active("Continue"));
  EXPECT_EQ(On<engine::Text>("LockedText")->text, "");
  EXPECT_TRUE(eng.log().Has("0"));
  EXPECT_TRUE(sounds.empty());  // starting plays nothing
}

// When stored is false the key stays absent and value is not used.
struct ClampCase {
  bool stored;
  int value;
  int after;  // stored and read into levelOpen
};

// With three entries the count is held to 0 through 3: -4 becomes 0, 7 becomes 3, and an absent
// key counts as 0.
TEST_F(HorseSelectionScene, UnlockCountIsClampedWhenTheCarouselStarts) {
  const ClampCase cases[] = {{false, 0, 0}, {true, -4, 0}, {true, 0, 0}, {true, 1, 1},
                             {true, 2, 2},  {true, 3, 3},  {true, 7, 3}};
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(c.value) : std::string("absent"));
    // Start writes the clamped count back, so the key is removed to keep one case from feeding the
    // next.
    PlayerPrefs::DeleteKey(keys::Playerselect1);
    if (c.stored) PlayerPrefs::SetInt(keys::Playerselect1, c.value);
    Open("Horses");
    // The clamped value must be written to the store too, even when the key was absent; -99 would
    // show that nothing was written.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Playerselect1, -99), c.after);
    EXPECT_EQ(carousel()->levelOpen, c.after);
  }
}

struct StepCase {
  int from;
  const char* action;  // "next", "previous" or "show"
  int argument;        // for "show"
  int shown;
};

// Stepping is checked against three entries: next from 2 gives 0, previous from 0 gives 2, and
// ShowID(7) gives 7 % 3 = 1.
TEST_F(HorseSelectionScene, StepsWrapAtBothEnds) {
  const StepCase cases[] = {
      {2, "next", 0, 0},
      {0, "previous", 0, 2},
      {1, "next", 0, 2},
      {1, "previous", 0, 0},
      {0, "show", 3, 0},
      {0, "show", -1, 2},
      {1, "show", 1, 1},
      // A bound call may pass more than one past the end: that wraps round; any
      // index below 0 shows the last entry.
      {0, "show", 7, 1},
      {0, "show", -5, 2},
  };
  Open("Horses");
  for (const StepCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.action + " " + std::to_string(c.argument));
    carousel()->ShowID(c.from);
    // Positioning the carousel logs an index as well, so the log is emptied to leave only the line
    // of the step under test.
    eng.log().Clear();
    const std::string a = c.action;
    if (a == "next")
      carousel()->ShowNext();
    else if (a == "previous")
      carousel()->ShowPrevious();
    else
      carousel()->ShowID(c.argument);
    EXPECT_EQ(Shown(), std::vector<int>{c.shown});
    EXPECT_EQ(carousel()->_currentID, c.shown);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::SelectedHorse, -1), c.shown);
    // Comparing the whole log proves that one step writes exactly one line, the index finally
    // shown and not the one asked for.
    EXPECT_EQ(eng.log().Texts(), std::vector<std::string>{std::to_string(c.shown)});
  }
}

struct ShowCase {
  int argument;
  int shown;
};

// Four entries, so that "the last" and "modulo" give different answers for every
// negative index but -1.
TEST_F(HorseSelectionScene, BelowZeroShowsTheLastAndOnlyPastTheEndWrapsRound) {
  // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
  // Index -2 separates the two rules: the last entry is 3, while a modulo would give 2. At the top
  // end 2147483647 % 4 is 3.
  const ShowCase cases[] = {{-1, 3}, {-2, 3}, {-5, 3}, {-2147483647 - 1, 3}, {0, 0},
                            {3, 3},  {4, 0},  {5, 1},  {9, 1},               {2147483647, 3}};
  Open(extras_test::Fixture("extras_horse_four.json"));
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.argument));
    carousel()->ShowID(1);
    carousel()->ShowID(c.argument);
    EXPECT_EQ(carousel()->_currentID, c.shown);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::SelectedHorse, -1), c.shown);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Active("Horse" + std::to_string(i)), i == c.shown) << "Horse" << i;
  }
}

TEST_F(HorseSelectionScene, LockedEntriesLeaveTheContinueButtonAndTextAlone) {
  // A count of 1 unlocks entries 0 and 1, so the count acts as the highest unlocked index and
  // entry 2 is locked.
  PlayerPrefs::SetInt(keys::Playerselect1, 1);
  Open("Horses");
  Press("Next");  // entry 1: unlocked
  EXPECT_TRUE(Active("Continue"));
  // The text is set by hand so that clearing it, or leaving it alone, can be seen on the following
  // steps.
  On<engine::Text>("LockedText")->text = "Locked";
  Press("Next");  // entry 2: locked
  EXPECT_EQ(Shown(), std::vector<int>{2});
  EXPECT_TRUE(Active("Continue"));
  EXPECT_EQ(On<engine::Text>("LockedText")->text, "Locked");
  // A locked entry is still shown and still stored as the selection.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::SelectedHorse), 2);

  // Back at an unlocked one the text is cleared again.
  Press("Next");
  // Next wrapped from entry 2 to entry 0, which is unlocked.
  EXPECT_EQ(On<engine::Text>("LockedText")->text, "");
}

TEST_F(HorseSelectionScene, NothingUnlockedStillOffersTheFirstEntry) {
  // The count of -2 is clamped to 0, and entry 0 still counts as unlocked at that value.
  PlayerPrefs::SetInt(keys::Playerselect1, -2);
  Open("Horses");
  EXPECT_EQ(carousel()->levelOpen, 0);
  EXPECT_TRUE(Active("Continue"));
}

TEST_F(HorseSelectionScene, ButtonsPlayTheClickOnceAndArrowKeysTwice) {
  Open("Horses");
  Press("Next");
  EXPECT_EQ(OneShots("Carousel"), 1);
  EXPECT_EQ(Shown(), std::vector<int>{1});

  eng->inputFeed().PressKey(engine::KeyCode::RightArrow);
  Frames(1);
  // The count is cumulative: one click from the button plus two from the arrow key makes 3, and
  // the left arrow below brings it to 5.
  EXPECT_EQ(OneShots("Carousel"), 3);
  EXPECT_EQ(Shown(), std::vector<int>{2});
  Frames(2);  // the key is held for one frame only
  EXPECT_EQ(Shown(), std::vector<int>{2});

  eng->inputFeed().PressKey(engine::KeyCode::LeftArrow);
  Frames(1);
  EXPECT_EQ(OneShots("Carousel"), 5);
  EXPECT_EQ(Shown(), std::vector<int>{1});
  EXPECT_TRUE(events.empty());
}

TEST_F(HorseSelectionScene, BackAndContinueLoadTheNeighboursAsynchronously) {
  Open("Horses");
  Press("Back");
  EXPECT_EQ(OneShots("Carousel"), 1);
  EXPECT_TRUE(loads.empty());  // never in the requesting frame
  Frames(2);
  EXPECT_EQ(loads, std::vector<std::string>{"Before"});

  Open("Horses");
  Press("Continue");
  Frames(2);
  EXPECT_EQ(loads, std::vector<std::string>{"After"});
}

TEST_F(HorseSelectionScene, NoNeighbourOutsideTheBuildOrder) {
  // Loaded by its file, the carousel has no build index: Continue would otherwise
  // land on build index 0.
  Open(extras_test::Fixture("extras_horse.json"));
  // Both directions are refused, each with its own error line, hence two errors and no load.
  carousel()->ButtonNexLevel();
  carousel()->ButtonBack();
  Frames(3);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(eng.log().Errors().size(), 2u);

  // The scene keeps index 2 but is now alone in the list, so Continue looks for index 3 and finds
  // none.
  eng->SetBuildList({{2, "Horses", extras_test::Fixture("extras_horse.json")}});
  Open("Horses");
  carousel()->ButtonNexLevel();
  Frames(3);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(eng.log().Errors(),
            std::vector<std::string>{
                "Carousel: HorseSelection: no scene at build index 3 next to this one (2)"});
}

TEST_F(HorseSelectionScene, AnEmptyListLogsInsteadOfFailing) {
  // The scene is loaded without a frame so that the log can be cleared and the selection set to 5
  // before Start runs.
  ASSERT_TRUE(eng->LoadSceneNow(extras_test::Fixture("extras_horse_empty.json")));
  eng.log().Clear();
  PlayerPrefs::SetInt(keys::SelectedHorse, 5);
  Frames(1);
  // Start got through: the stored values are set even with nothing to show.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::SelectedHorse, -1), 0);
  EXPECT_EQ(eng.log().Errors(),
            std::vector<std::string>{"Carousel: HorseSelection has no entries in GOList to show"});
  carousel()->ShowNext();
  carousel()->ShowPrevious();
  // Start logged the first error, and each of the two steps adds one more.
  EXPECT_EQ(eng.log().Errors().size(), 3u);
  EXPECT_FALSE(Active("Continue"));
}

}  // namespace

namespace {

struct TuningCase {
  engine::RuntimePlatform platform;
  bool tuned;
};

TEST(changeValueScrollTest, TunesTheListOnMobileOnly) {
  const TuningCase cases[] = {{engine::RuntimePlatform::Android, true},
                              {engine::RuntimePlatform::Desktop, false}};
  for (const TuningCase& c : cases) {
    SCOPED_TRACE(engine::PlatformName(c.platform));
    engine::EngineConfig config;
    config.platform = c.platform;
    // A fresh engine for each case, since the platform is taken from the config at construction.
    testing_support::TestEngine eng(config);
    ASSERT_TRUE(eng->LoadSceneNow(extras_test::Fixture("extras_slider_view.json")));
    eng.Frames(1);
    auto* list = engine::GameObject::Find("List")->GetComponent<engine::ScrollView>();
    if (c.tuned) {
      EXPECT_FLOAT_EQ(list->scrollSensitivity, 0.5f);
      EXPECT_FLOAT_EQ(list->elasticity, 0.05f);
      EXPECT_FLOAT_EQ(list->decelerationRate, 0.2f);
      EXPECT_EQ(eng.log().Count("mobile"), 1);
    } else {
      // A default-constructed view supplies the expected values, so this relies on the fixture
      // scene leaving these three fields at their defaults.
      const engine::ScrollView defaults;
      EXPECT_EQ(list->scrollSensitivity, defaults.scrollSensitivity);
      EXPECT_EQ(list->elasticity, defaults.elasticity);
      EXPECT_EQ(list->decelerationRate, defaults.decelerationRate);
      EXPECT_FALSE(eng.log().Has("mobile"));
    }
    EXPECT_TRUE(eng.log().Errors().empty());
  }
}

TEST(changeValueScrollTest, WithoutAListOnMobileItSaysSo) {
  engine::EngineConfig config;
  config.platform = engine::RuntimePlatform::Android;
  testing_support::TestEngine eng(config);
  eng->ResetToEmptyScene();
  // The object carries the tuner but no ScrollView, so Start has nothing to work on.
  engine::GameObject::Create("Bare")->AddComponent<ironvale::changeValueScroll>();
  eng.Frames(2);
  // Two frames have run and there is a single error, so a failed Start is not tried again.
  EXPECT_EQ(eng.log().Errors(),
            std::vector<std::string>{
                "Bare: changeValueScroll.Start failed: no ScrollView on this object to tune"});
  // The mobile line must not appear when the tuning did not take place.
  EXPECT_FALSE(eng.log().Has("mobile"));
}

// Scene files may set what the editor sets and nothing the code sets.
TEST(ExtraScreenFieldsTest, CodeSetFieldsAreReadOnlyInSceneFiles) {
  testing_support::TestEngine eng;  // registers the game's types
  const engine::Registry& r = engine::Registry::Get();
  struct FieldCase {
    const char* type;
    const char* field;
    bool sceneSet;
  };
  const FieldCase cases[] = {
      {"HorseSelection", "GOList", true},
      {"HorseSelection", "_currentID", false},
      {"HorseSelection", "levelOpen", false},
      {"HorseSelection", "GOLocationSpot", true},
      {"SliderMenu", "HorizontalScrollBar", true},
      {"SliderMenu", "k", false},
      {"SliderMenu", "ButtonClicked", false},
      {"SliderMenu", "Element_Margin", false},
      {"SliderMenu", "n", false},
      {"SliderMenu", "ScrollSteps", false},
      {"SliderMenu", "DesktopPlatform", true},
      {"RateUS", "RateUSButton", false},
      {"MoreGames", "MoreAppsButton", false},
      {"PopUp", "text_to_show", true},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + "." + c.field);
    const engine::TypeInfo* t = r.FindType(c.type);
    // ASSERT rather than EXPECT, because the pointer is used on the next line; an unknown type
    // therefore ends the whole test, not just this case.
    ASSERT_NE(t, nullptr);
    const engine::FieldInfo* f = t->FindField(c.field);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->sceneSettable, c.sceneSet);
  }
}

}  // namespace

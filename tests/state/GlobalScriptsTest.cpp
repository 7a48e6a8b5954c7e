/*
 * Exercises the game's shared static fields as plain C++ variables and through the name-based
 * registry, and checks how a mission and level number become one index. A namespace-scope constant
 * copies the start values during static initialisation, so the first test holds in whatever order
 * the tests run. The fixture tests that write to the statics snapshot the values through the
 * registry beforehand and write them back afterwards. That snapshot covers just the names in
 * kStatics, so a new static is restored only once it is listed there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "menus/MainMenu.h"
#include "platform/Registry.h"
#include "state/GlobalScripts.h"

using ironvale::GlobalScripts;
using ironvale::MainMenu;
using Json = nlohmann::json;

namespace {

// Every shared static as the registry names it.
const std::vector<std::string> kStatics = {"GlobalScripts.CurrLevelIndex",
                                           "GlobalScripts.mainmenu_checkbt",
                                           "GlobalScripts.gameState",
                                           "GlobalScripts.damage_player",
                                           "GlobalScripts.HeadShot",
                                           "GlobalScripts.isreset",
                                           "GlobalScripts.DimndCount",
                                           "GlobalScripts.currIndex",
                                           "GlobalScripts.countBottle",
                                           "GlobalScripts.playerPassed",
                                           "GlobalScripts.Try",
                                           "MainMenu.ads",
                                           "MainMenu.mainmenufirst",
                                           "MainMenu.adsalternative"};

// Maps each name in kStatics to its current value as JSON. Registration comes first because the
// looked-up pointer is dereferenced at once, so each listed name has to be registered. It runs
// again for each fixture test and must tolerate being repeated.
Json ReadAll() {
  ironvale::RegisterGameTypes();
  Json all = Json::object();
  for (auto& name : kStatics) all[name] = engine::Registry::Get().FindStatic(name)->get();
  return all;
}

// Taken before main(): the statics are constant-initialised, so this sees the
// process-start values whatever other tests do to them later.
struct StartValues {
  int CurrLevelIndex = GlobalScripts::CurrLevelIndex;
  int mainmenu_checkbt = GlobalScripts::mainmenu_checkbt;
  GlobalScripts::GameState gameState = GlobalScripts::gameState;
  float damage_player = GlobalScripts::damage_player;
  bool HeadShot = GlobalScripts::HeadShot;
  bool isreset = GlobalScripts::isreset;
  int DimndCount = GlobalScripts::DimndCount;
  bool currIndex = GlobalScripts::currIndex;
  int countBottle = GlobalScripts::countBottle;
  bool playerPassed = GlobalScripts::playerPassed;
  int Try = GlobalScripts::Try;
  bool ads = MainMenu::ads;
  bool mainmenufirst = MainMenu::mainmenufirst;
  bool adsalternative = MainMenu::adsalternative;
};
// The start-value test compares with this copy and not with the live variables, which a fixture
// test may be changing.
const StartValues kAtStart;

TEST(GlobalScripts, StartsAtZeroAndTheMenuFlagsAtFalseTrueTrue) {
  EXPECT_EQ(kAtStart.CurrLevelIndex, 0);
  EXPECT_EQ(kAtStart.mainmenu_checkbt, 0);
  EXPECT_EQ(kAtStart.gameState, GlobalScripts::GameState::GameReady);
  EXPECT_EQ(kAtStart.damage_player, 0.0f);
  EXPECT_FALSE(kAtStart.HeadShot);
  EXPECT_FALSE(kAtStart.isreset);
  EXPECT_EQ(kAtStart.DimndCount, 0);
  EXPECT_FALSE(kAtStart.currIndex);
  EXPECT_EQ(kAtStart.countBottle, 0);
  EXPECT_FALSE(kAtStart.playerPassed);
  EXPECT_EQ(kAtStart.Try, 0);
  EXPECT_FALSE(kAtStart.ads);
  EXPECT_TRUE(kAtStart.mainmenufirst);
  EXPECT_TRUE(kAtStart.adsalternative);
  // Pins the enumerators' numbers apart from their names, so reordering the enum fails here even
  // if the start state is still GameReady.
  EXPECT_EQ(static_cast<int>(GlobalScripts::GameState::GameReady), 0);
  EXPECT_EQ(static_cast<int>(GlobalScripts::GameState::GamePlaying), 1);
}

// Puts every static back, so the tests here leave no trace for others.
class SharedStatics : public ::testing::Test {
 protected:
  // The snapshot is taken before the test body runs, so it holds whatever earlier tests left, not
  // necessarily the start values.
  void SetUp() override { saved_ = ReadAll(); }
  void TearDown() override {
    // Values go back in the form they were read in; gameState, for instance, makes the round trip
    // as its name.
    for (auto& [name, value] : saved_.items()) engine::Registry::Get().FindStatic(name)->set(value);
  }
  Json saved_;
};

TEST_F(SharedStatics, EveryFieldIsReachableByNameAndWritesTheRealVariable) {
  struct Case {
    std::string name;
    Json value;
    // Looks at the C++ variable itself, so a registry entry that wrote to a copy would fail here.
    std::function<bool()> holds;
  };
  // Each value differs from the field's start value, hence false for the two menu flags that start
  // true. 2.5 is exact in binary, so the float and the JSON number compare equal without a
  // tolerance.
  const std::vector<Case> cases = {
      {"GlobalScripts.CurrLevelIndex", 12, [] { return GlobalScripts::CurrLevelIndex == 12; }},
      {"GlobalScripts.mainmenu_checkbt", 3, [] { return GlobalScripts::mainmenu_checkbt == 3; }},
      {"GlobalScripts.gameState", "GamePlaying",
       [] { return GlobalScripts::gameState == GlobalScripts::GameState::GamePlaying; }},
      {"GlobalScripts.damage_player", 2.5, [] { return GlobalScripts::damage_player == 2.5f; }},
      {"GlobalScripts.HeadShot", true, [] { return GlobalScripts::HeadShot; }},
      {"GlobalScripts.isreset", true, [] { return GlobalScripts::isreset; }},
      {"GlobalScripts.DimndCount", 40, [] { return GlobalScripts::DimndCount == 40; }},
      {"GlobalScripts.currIndex", true, [] { return GlobalScripts::currIndex; }},
      {"GlobalScripts.countBottle", 6, [] { return GlobalScripts::countBottle == 6; }},
      {"GlobalScripts.playerPassed", true, [] { return GlobalScripts::playerPassed; }},
      {"GlobalScripts.Try", 2, [] { return GlobalScripts::Try == 2; }},
      {"MainMenu.ads", true, [] { return MainMenu::ads; }},
      {"MainMenu.mainmenufirst", false, [] { return !MainMenu::mainmenufirst; }},
      {"MainMenu.adsalternative", false, [] { return !MainMenu::adsalternative; }},
  };
  // Ties the two lists together by length: a field added to one and not the other stops the test
  // here.
  ASSERT_EQ(cases.size(), kStatics.size());
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::StaticFieldInfo* f = engine::Registry::Get().FindStatic(c.name);
    ASSERT_NE(f, nullptr);
    f->set(c.value);
    EXPECT_TRUE(c.holds());
    EXPECT_EQ(f->get(), c.value);
  }
}

// The enum travels through the registry as its enumerator's name, not as a number.
TEST_F(SharedStatics, GameStateReadsAndWritesByName) {
  const engine::StaticFieldInfo* f = engine::Registry::Get().FindStatic("GlobalScripts.gameState");
  GlobalScripts::gameState = GlobalScripts::GameState::GameReady;
  EXPECT_EQ(f->get(), "GameReady");
  // A text that names no state has to throw before the variable is touched; the next line checks
  // that GameReady is still there.
  EXPECT_THROW(f->set("Paused"), engine::FieldError);
  EXPECT_EQ(GlobalScripts::gameState, GlobalScripts::GameState::GameReady);
}

// Both numbers count from 1 and the index from 0: ten for each earlier mission plus the level less
// one, so mission 3, level 5 gives 20 + 4 = 24.
TEST(LevelNumbering, TenLevelsPerMissionFromZero) {
  EXPECT_EQ(ironvale::GlobalLevelIndex(1, 1), 0);
  EXPECT_EQ(ironvale::GlobalLevelIndex(1, 10), 9);
  EXPECT_EQ(ironvale::GlobalLevelIndex(2, 1), 10);
  EXPECT_EQ(ironvale::GlobalLevelIndex(3, 5), 24);
  EXPECT_EQ(ironvale::GlobalLevelIndex(4, 10), 39);
  // Free Battle shares the second mission's first level.
  EXPECT_EQ(ironvale::kFreeBattleLevelIndex, ironvale::GlobalLevelIndex(2, 1));
}

}  // namespace

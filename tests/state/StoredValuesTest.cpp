// Hostile stored values: every key a screen reads, stored negative, at the int extremes,
// far past its range or as another type (a string or a float where an int is read, and
// the other way round), then the screen's scene loaded and run for a while. Nothing may
// crash or index out of range (the sanitizer build shows that), the screen logs no error
// line it would not log with the key absent, and it clamps or ignores the value the way
// the screen is meant to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "combat/AS_BulletHiter.h"
#include "controls/dargornot.h"
#include "level/GameDialogs.h"
#include "level/GameManager1.h"
#include "level/LevelManger.h"
#include "level/MyGameManage.h"
#include "menus/HorseSelection.h"
#include "menus/LevelSelectionFamily.h"
#include "menus/MainMenu.h"
#include "menus/MainMunu.h"
#include "menus/MissionOneSelection.h"
#include "menus/MissionSelection.h"
#include "monetization/Coins_manager.h"
#include "monetization/CustomAnalytics.h"
#include "monetization/ExchangeCoins.h"
#include "monetization/FortuneWheelManager.h"
#include "monetization/PlayerPrefManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/media/RenderSettings.h"
#include "platform/packages/VirtualInput.h"
#include "platform/packages/fps/FPSPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
namespace keys = ironvale::keys;

// One value as it may sit in the store.
struct Stored {
  // Says which of i, f and s holds the value; the other two keep their defaults. The label goes
  // into the trace of a failing case.
  enum Kind { Int, Float, String } kind = Int;
  int i = 0;
  float f = 0.0f;
  std::string s;
  std::string label;
};

// The three makers fill the fields by position, so they have to follow the order kind, i, f, s,
// label.
Stored I(int v) { return {Stored::Int, v, 0.0f, "", "int " + std::to_string(v)}; }
Stored F(float v) { return {Stored::Float, 0, v, "", "float " + std::to_string(v)}; }
Stored S(std::string v) { return {Stored::String, 0, 0.0f, v, "string \"" + v + "\""}; }

// The setter decides the type the store remembers, and a read of another type yields the default,
// so 7 and "7" are different cases.
void Put(const std::string& key, const Stored& v) {
  switch (v.kind) {
    case Stored::Int:
      PlayerPrefs::SetInt(key, v.i);
      break;
    case Stored::Float:
      PlayerPrefs::SetFloat(key, v.f);
      break;
    case Stored::String:
      PlayerPrefs::SetString(key, v.s);
      break;
  }
}

// What an int read of the key gives: a value of another type reads as the default.
int AsInt(const Stored& v, int def = 0) { return v.kind == Stored::Int ? v.i : def; }
// What a float read gives.
float AsFloat(const Stored& v) { return v.kind == Stored::Float ? v.f : 0.0f; }

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// For int keys: below any range, the extremes, far above any range, and the other types
// (including texts and floats that would be in range as numbers).
std::vector<Stored> HostileInts() {
  return {I(-1),  I(-1000), I(INT_MIN), I(INT_MAX), I(1000000),
          S("7"), S(""),    F(7.0f),    F(kNaN),    F(-kInf)};
}

// For float keys.
std::vector<Stored> HostileFloats() {
  // FLT_MAX, -FLT_MAX and -0.0f are finite and count as real places; the int and the string read
  // as 0 in a float read.
  return {F(kNaN), F(kInf), F(-kInf), F(FLT_MAX), F(-FLT_MAX), F(-0.0f), I(5), S("5")};
}

// For a range of 1 to 10, INT_MIN gives 1 and 1000000 gives 10.
int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// Gives each test its own engine and the helpers to open a scene over a chosen store. The usual
// course is to open the scene with the key absent, keep its error lines as a baseline, then reopen
// it once per hostile value and compare.
class StoredValues : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(te->LoadBuildList()) << ::testing::PrintToString(te.log().Errors());
  }
  // These statics and the time scale outlive the fixture's engine, so a value left by one test
  // would leak into the next. The time scale matters because the level scenes freeze themselves.
  void TearDown() override {
    ironvale::GlobalScripts::CurrLevelIndex = 0;
    ironvale::MissionOneSelection::loadcheck = false;
    ironvale::MissionOneSelection::levelLoaded.clear();
    ironvale::MissionSelection::levelLoaded.clear();
    ironvale::AS_BulletHiter::chek = true;
    ironvale::CustomAnalytics::ConsentValue = -1;
    ironvale::GameDialogs::rateUsFlag = false;
    engine::Time::SetTimeScale(1);
  }

  // A fresh store holding only `setup`, then the scene loaded and its first frame run.
  template <class Setup>
  void Open(const std::string& scene, Setup setup) {
    // The order matters: the store is filled before the load so the screen meets the value as it
    // starts, and the log is cleared after the set-up so Errors() covers the load and what
    // follows. A failed ASSERT here leaves this helper but not the calling test.
    PlayerPrefs::DeleteAll();
    setup();
    te.log().Clear();
    ASSERT_TRUE(te->LoadSceneNow(scene)) << ::testing::PrintToString(te.log().Errors());
    te.Frames(1);
  }
  void Open(const std::string& scene) {
    Open(scene, [] {});
  }
  // Turns seconds into whole frames. The added 0.5 rounds to nearest: 0.3 / 0.1 comes out just
  // under 3 in binary and would otherwise be cut to 2 frames.
  void Seconds(double s, double dt = 0.1) { te.Frames(static_cast<int>(s / dt + 0.5), dt); }

  // Error lines, less the push-messaging client's "ready" line (written at error level on
  // purpose).
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const std::string& e : te.log().Errors())
      if (e != "Push messaging is ready") out.push_back(e);
    return out;
  }

  // Returns the first match in the active scene's object order, or null. Objects waiting to be
  // destroyed are skipped so that a dying component is not taken for the live one.
  template <class T>
  T* Find() {
    for (auto& go : te->activeScene().objects())
      if (!go->destroyPending())
        if (T* c = go->GetComponent<T>()) return c;
    return nullptr;
  }
  // Skips objects waiting to be destroyed, as Find does, so two loads of a scene can be compared
  // by count.
  size_t ObjectCount() {
    size_t n = 0;
    for (auto& go : te->activeScene().objects())
      if (!go->destroyPending()) ++n;
    return n;
  }

  testing_support::TestEngine te;
};

// Counts the entries a player could press; an empty reference or an entry without a Button counts
// as locked.
int Interactable(const std::vector<engine::Ref<GameObject>>& entries) {
  int n = 0;
  for (const auto& e : entries)
    if (e && e->GetComponent<engine::Button>() && e->GetComponent<engine::Button>()->interactable)
      ++n;
  return n;
}

// ---- menus ----

TEST_F(StoredValues, FirstLevelSelectionKeepsTheUnlockCountTo1To10) {
  Open("Mission 1");
  const std::vector<std::string> baseline = Errors();
  for (const Stored& v : HostileInts()) {
    SCOPED_TRACE(v.label);
    Open("Mission 1", [&] { Put(keys::LevelOpen, v); });
    Seconds(1);
    // -1000 gives 1 and 1000000 gives 10. A text or float reads as 0 and so becomes 1.
    const int expected = Clamp(AsInt(v), 1, ironvale::kLevelsPerMission);
    // -77 is outside the range of expected results, so getting it back means the key is absent or
    // still of another type. The screen therefore has to write the corrected count back as an int.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LevelOpen, -77), expected);
    auto* screen = Find<ironvale::MissionOneSelection>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->levelOpen, expected);
    // The list may hold fewer entries than the count allows, so the smaller number is expected.
    EXPECT_EQ(Interactable(screen->levelsContent),
              std::min(expected, static_cast<int>(screen->levelsContent.size())));
    EXPECT_EQ(Errors(), baseline);
  }
}

// Unlike the unlock count, the current level is not corrected by this screen: INT_MIN has to be
// there unchanged after a second.
TEST_F(StoredValues, FirstLevelSelectionLeavesAStoredLevelAsItIs) {
  Open("Mission 1");
  const std::vector<std::string> baseline = Errors();
  for (const Stored& v : HostileInts()) {
    SCOPED_TRACE(v.label);
    Open("Mission 1", [&] { Put(keys::CurrentLevel, v); });
    Seconds(1);
    // Only an absent level is replaced (by 1); whatever else is there waits for a button.
    if (v.kind == Stored::Int) {
      EXPECT_EQ(PlayerPrefs::GetInt(keys::CurrentLevel, -77), v.i);
    } else {
      EXPECT_TRUE(PlayerPrefs::HasKey(keys::CurrentLevel));
      EXPECT_EQ(PlayerPrefs::GetInt(keys::CurrentLevel, -77), -77) << "still of its own type";
    }
    EXPECT_EQ(Errors(), baseline);
  }
}

TEST_F(StoredValues, OtherLevelSelectionsKeepTheirUnlockCountsTo1To10) {
  struct Screen {
    const char* scene;
    const char* key;
  };
  // Each of these missions keeps its unlock count under its own key, while one component type
  // serves the three scenes, so the checks are the same.
  for (const Screen& s : {Screen{"Mission 2", keys::Tank2}, Screen{"Mission 3", keys::Tank3},
                          Screen{"Mission 4", keys::Tank4}}) {
    Open(s.scene);
    const std::vector<std::string> baseline = Errors();
    for (const Stored& v : HostileInts()) {
      SCOPED_TRACE(std::string(s.scene) + ", " + v.label);
      Open(s.scene, [&] { Put(s.key, v); });
      Seconds(1);
      const int expected = Clamp(AsInt(v), 1, ironvale::kLevelsPerMission);
      EXPECT_EQ(PlayerPrefs::GetInt(s.key, -77), expected);
      auto* screen = Find<ironvale::LevelSelectionFamily>();
      ASSERT_NE(screen, nullptr);
      EXPECT_EQ(screen->levelOpen, expected);
      EXPECT_EQ(Interactable(screen->levelsContent),
                std::min(expected, static_cast<int>(screen->levelsContent.size())));
      EXPECT_EQ(Errors(), baseline);
    }
  }
}

TEST_F(StoredValues, ModeSelectionKeepsTheMissionEntriesTo1To3) {
  Open("ModeSelection");
  const std::vector<std::string> baseline = Errors();
  for (const Stored& v : HostileInts()) {
    SCOPED_TRACE(v.label);
    Open("ModeSelection", [&] { Put(keys::LevelOpen, v); });
    Seconds(1);
    // The limit here is the number of mission entries, not of levels, though the key is LevelOpen
    // again: 1000000 becomes 3 and -1 becomes 1.
    const int expected = Clamp(AsInt(v), 1, 3);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LevelOpen, -77), expected);
    auto* screen = Find<ironvale::MissionSelection>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->levelOpen, expected);
    EXPECT_EQ(Interactable(screen->levelsContent),
              std::min(expected, static_cast<int>(screen->levelsContent.size())));
    EXPECT_EQ(Errors(), baseline);
  }
}

TEST_F(StoredValues, ModeSelectionOnlyLogsTheWeatherAndResetsTheMode) {
  Open("ModeSelection");
  const std::vector<std::string> baseline = Errors();
  for (const char* key : {keys::Enviroment, keys::Mode}) {
    for (const Stored& v : HostileInts()) {
      SCOPED_TRACE(std::string(key) + ", " + v.label);
      Open("ModeSelection", [&] { Put(key, v); });
      Seconds(1);
      // Holds in both rounds: with a hostile Mode, which is overwritten, and with a hostile
      // Enviroment, where Mode was absent and is created as 0.
      EXPECT_EQ(PlayerPrefs::GetInt(keys::Mode, -77), 0);
      EXPECT_EQ(Errors(), baseline);
    }
  }
}

TEST_F(StoredValues, CharacterSelectionKeepsTheUnlockCountTo0To3) {
  Open("CharacterSelection");
  const std::vector<std::string> baseline = Errors();
  for (const char* key : {keys::Playerselect1, keys::SelectedHorse}) {
    for (const Stored& v : HostileInts()) {
      SCOPED_TRACE(std::string(key) + ", " + v.label);
      Open("CharacterSelection", [&] { Put(key, v); });
      Seconds(1);
      // When SelectedHorse is the hostile key, Playerselect1 is absent and reads 0. Wrapping the
      // constant in a string compares the text and not the pointers.
      const int stored = key == std::string(keys::Playerselect1) ? AsInt(v) : 0;
      // The count ends at 3: INT_MAX gives 3, while -1 and the text "7", which reads as 0, give 0.
      const int expected = stored < 1 ? 0 : stored > 2 ? 3 : stored;
      EXPECT_EQ(PlayerPrefs::GetInt(keys::Playerselect1, -77), expected);
      auto* screen = Find<ironvale::HorseSelection>();
      ASSERT_NE(screen, nullptr);
      EXPECT_EQ(screen->levelOpen, expected);
      EXPECT_EQ(screen->_currentID, 0);
      EXPECT_EQ(PlayerPrefs::GetInt(keys::SelectedHorse, -77), 0);
      // The carousel still steps both ways from there.
      screen->ShowPrevious();
      // Stepping back from the first entry and forward again has to land on 0, wherever the step
      // back went.
      screen->ShowNext();
      EXPECT_EQ(screen->_currentID, 0);
      EXPECT_EQ(Errors(), baseline);
    }
  }
}

TEST_F(StoredValues, SandboxMenuFallsBackToTheStoryGroupsForAModeItNeverWrites) {
  Open("Sandbox");
  const std::vector<std::string> baseline = Errors();
  std::vector<Stored> values = HostileInts();
  // 0 to 2 are the modes with a group of their own, and 3 is the first one past them.
  for (int mode : {0, 1, 2, 3}) values.push_back(I(mode));
  for (const Stored& v : values) {
    SCOPED_TRACE(v.label);
    Open("Sandbox", [&] { Put(keys::GameType, v); });
    Seconds(1);
    auto* menu = Find<ironvale::MainMunu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->NpcGroups.size(), 3u);
    // 2 keeps group 2, while 3, -1 and the text "7" fall back to group 0. The loop below expects
    // that one group active and the rest inactive.
    const int mode = AsInt(v) >= 0 && AsInt(v) <= 2 ? AsInt(v) : 0;
    for (size_t g = 0; g < menu->NpcGroups.size(); ++g)
      EXPECT_EQ(menu->NpcGroups[g]->activeSelf(), static_cast<int>(g) == mode) << "group " << g;
    // The framework's player only records it.
    auto* player = Find<engine::fps::FPSPlayer>();
    ASSERT_NE(player, nullptr);
    // The number is kept unclamped here, so a mode of 1000000 shows group 0 in the menu and still
    // reads 1000000 on the player.
    EXPECT_EQ(player->gameType, AsInt(v));
    EXPECT_EQ(Errors(), baseline);
  }
}

TEST_F(StoredValues, ConsentScreenTakesAnyAnswerButZeroAsAgreedBefore) {
  Open("Consent");
  Seconds(1);
  const std::vector<std::string> baseline = Errors();
  std::vector<Stored> values = HostileInts();
  values.push_back(I(0));
  for (const Stored& v : values) {
    SCOPED_TRACE(v.label);
    Open("Consent", [&] { Put(keys::ConsentAd, v); });
    Seconds(1);
    // -1 and INT_MIN count as agreed because they are not 0; the text "7" reads as 0 and counts as
    // no answer.
    const bool agreed = AsInt(v) != 0;
    // Compared after one second, like the baseline, before a returning player's scene change can
    // add lines of its own.
    EXPECT_EQ(Errors(), baseline);
    Seconds(6);
    // A returning player passes to the main menu; a new one waits for OK.
    EXPECT_EQ(te->activeScene().buildIndex(), agreed ? 1 : 0);
  }
}

TEST_F(StoredValues, MainMenuReadsAnAnswerOrGameIdOfAnotherTypeAsNone) {
  Open("Mainmenu");
  Seconds(1);
  const std::vector<std::string> baseline = Errors();
  std::vector<std::pair<const char*, Stored>> cases;
  for (const Stored& v : HostileInts()) cases.push_back({keys::ConsentAd, v});
  // The game id is tried with numbers only, since a text is the type it is meant to have.
  for (const Stored& v : {I(0), I(-1), I(INT_MAX), F(kNaN)}) cases.push_back({keys::GameId, v});
  for (const auto& [key, v] : cases) {
    SCOPED_TRACE(std::string(key) + ", " + v.label);
    Open("Mainmenu", [&] { Put(key, v); });
    Seconds(1);
    EXPECT_EQ(Errors(), baseline);
  }
}

TEST_F(StoredValues, AnalyticsConsentIsServedAsStoredAndAnotherTypeAsZero) {
  for (const Stored& v : HostileInts()) {
    SCOPED_TRACE(v.label);
    PlayerPrefs::DeleteAll();
    // The static outlives the cleared store, so it goes back to -1 for each value; otherwise the
    // answer found for one case could be served for the next.
    ironvale::CustomAnalytics::ConsentValue = -1;
    Put(keys::ConsentValue, v);
    EXPECT_EQ(ironvale::CustomAnalytics::getConsentValue(), AsInt(v));
    // Asked a second time because the first call may have filled the static, and both ways have to
    // agree.
    EXPECT_EQ(ironvale::CustomAnalytics::getConsentValue(), AsInt(v));
  }
}

// ---- level scenes ----

// What the level set-up and the points mode leave behind.
struct LevelLook {
  std::string statement, score, sky;
  engine::Vector3 player;
  size_t objects = 0;
};

// Adds what the level scenes need: a snapshot of the set-up's visible result, and a way past the
// frozen start into play.
class StoredLevelValues : public StoredValues {
 protected:
  LevelLook Look() {
    LevelLook l;
    auto* setup = Find<ironvale::LevelManger>();
    auto* points = Find<ironvale::MyGameManage>();
    EXPECT_TRUE(setup && points);
    // An ASSERT cannot be used in a function that returns a value, so a missing component is
    // reported by the EXPECT above and an empty look is returned.
    if (!setup || !points) return l;
    l.statement = setup->textStatment->text;
    l.score = points->ScoreText->text;
    l.player = points->player->transform()->position();
    l.sky = engine::RenderSettings::skybox;
    l.objects = ObjectCount();
    return l;
  }
  // Play pressed once the scene has frozen, and a second of play.
  void Play() {
    // The scene gets a second to reach its frozen start before StartGame is called; the second
    // after that runs the level itself.
    Seconds(1);
    ASSERT_TRUE(ironvale::GameManager1::instance);
    ironvale::GameManager1::instance->StartGame();
    Seconds(1);
  }
};

TEST_F(StoredLevelValues, ALevelOutsideTheTablesSetsUpNothingAndNeverWins) {
  Open("GamePlay 7");
  // With no level stored, this is what the scene looks like when nothing is set up; the hostile
  // cases have to match it field by field.
  const LevelLook absent = Look();
  const std::vector<std::string> baseline = Errors();
  std::vector<Stored> values = HostileInts();
  values.push_back(I(0));
  values.push_back(I(25));
  for (const Stored& v : values) {
    SCOPED_TRACE(v.label);
    Open("GamePlay 7", [&] { Put(keys::CurrentLevel, v); });
    const LevelLook l = Look();
    EXPECT_EQ(l.statement, absent.statement);
    EXPECT_EQ(l.score, absent.score);
    EXPECT_EQ(l.sky, absent.sky);
    EXPECT_EQ(l.player, absent.player);
    EXPECT_EQ(l.objects, absent.objects) << "no environment spawned";
    Play();
    // Points far past every target request no success for a level without one.
    ironvale::MyGameManage::ins->UpdatePoints(1000000);
    // Leaves time for a success panel that opens with a delay, so its absence means no success was
    // requested.
    Seconds(4);
    EXPECT_FALSE(ironvale::GameDialogs::instance->successPanel->activeSelf());
    EXPECT_EQ(Errors(), baseline);
  }
}

TEST_F(StoredLevelValues, NextAfterALevelOutsideTheTableMovesOnWithoutWrapping) {
  Open("GamePlay 7");
  Play();
  const std::vector<std::string> baseline = Errors();
  for (const Stored& v : HostileInts()) {
    SCOPED_TRACE(v.label);
    Open("GamePlay 7", [&] { Put(keys::CurrentLevel, v); });
    Play();
    ironvale::GameDialogs* d = ironvale::GameDialogs::instance.get();
    ASSERT_NE(d, nullptr);
    d->Dia_Success();
    d->Btn_Next();
    const int c = AsInt(v);
    // Adding 1 to INT_MAX would overflow, so the number stays there. -1 moves on to 0, and a text
    // or float, read as 0, moves on to 1.
    const int next = c == INT_MAX ? INT_MAX : c + 1;
    EXPECT_EQ(PlayerPrefs::GetInt(keys::CurrentLevel, -77), next);
    // Only a finished level 0-9 that was the highest unlocked one (none stored: 0) unlocks.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LevelOpen), next == 1 ? 1 : 0);
    // Copied before the next scene runs, so that its lines do not mix with those from finishing
    // this level.
    std::vector<std::string> errors = Errors();
    // The next level scene loads and runs.
    Seconds(1);
    EXPECT_EQ(te->activeScene().name(), "GamePlay 7");
    EXPECT_EQ(errors, baseline);
  }
}

TEST_F(StoredLevelValues, NextUnlocksNothingWhenTheStoredUnlockCountIsHostile) {
  Open("GamePlay 7", [] { PlayerPrefs::SetInt(keys::CurrentLevel, 4); });
  Play();
  const std::vector<std::string> baseline = Errors();
  // None of the hostile values reads as 4, the level being finished, so in no case does Next count
  // it as the highest unlocked one.
  for (const Stored& v : HostileInts()) {
    SCOPED_TRACE(v.label);
    Open("GamePlay 7", [&] {
      PlayerPrefs::SetInt(keys::CurrentLevel, 4);
      Put(keys::LevelOpen, v);
    });
    Play();
    ironvale::GameDialogs* d = ironvale::GameDialogs::instance.get();
    ASSERT_NE(d, nullptr);
    d->Dia_Success();
    d->Btn_Next();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::CurrentLevel, -77), 5);
    // Level 4 was not the highest unlocked one: the count stays as it was, type and all.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LevelOpen, -77), v.kind == Stored::Int ? v.i : -77);
    EXPECT_EQ(Errors(), baseline);
  }
}

TEST_F(StoredLevelValues, TheFailureCounterCyclesFromWhateverIsStored) {
  Open("GamePlay 7");
  Play();
  const std::vector<std::string> baseline = Errors();
  std::vector<Stored> values = HostileInts();
  values.push_back(I(4));
  for (const Stored& v : values) {
    SCOPED_TRACE(v.label);
    Open("GamePlay 7", [&] { Put(keys::onfail, v); });
    Play();
    ironvale::GameDialogs::instance->Dia_Failed();
    const int fails = AsInt(v);
    // The count runs 0 to 4 and then starts again: 3 gives 4 and 4 gives 0. INT_MAX also gives 0,
    // so nothing overflows, and INT_MIN just goes up by one.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::onfail, -77), fails >= 4 ? 0 : fails + 1);
    EXPECT_TRUE(ironvale::GameDialogs::instance->failedPanel->activeSelf());
    EXPECT_EQ(Errors(), baseline);
  }
}

TEST_F(StoredLevelValues, TheWeatherIsKeptTo0To3InBothLevelScenes) {
  for (const char* scene : {"GamePlay 7", "GamePlay"}) {
    Open(scene);
    const std::vector<std::string> baseline = Errors();
    for (const Stored& v : HostileInts()) {
      SCOPED_TRACE(std::string(scene) + ", " + v.label);
      Open(scene, [&] { Put(keys::Enviroment, v); });
      Seconds(1);
      // An int out of range is written back corrected, so 1000000 becomes 3; a value of another
      // type stays in the store and is merely treated as 0.
      const int e = Clamp(AsInt(v), 0, 3);
      if (v.kind == Stored::Int) {
        EXPECT_EQ(PlayerPrefs::GetInt(keys::Enviroment, -77), e);
      } else {
        EXPECT_EQ(PlayerPrefs::GetInt(keys::Enviroment, -77), -77) << "left as it is, read as 0";
      }
      // Backdrop names count from 1 and the weather from 0: weather 3 shows SpaceScene4 and a
      // stored -1 shows SpaceScene1.
      EXPECT_EQ(engine::RenderSettings::backdrop, "SpaceScene" + std::to_string(e + 1));
      EXPECT_EQ(Errors(), baseline);
    }
  }
}

TEST_F(StoredLevelValues, TheRatingPromptCountsFromWhateverIsStored) {
  Open("GamePlay");
  Play();
  const std::vector<std::string> baseline = Errors();
  struct Case {
    const char* key;
    Stored v;
  };
  std::vector<Case> cases;
  for (const Stored& v : HostileInts()) {
    cases.push_back({keys::RateSeen, v});
    cases.push_back({keys::Rated, v});
  }
  // 1 is the one Rated value that holds the prompt back, and the hostile list does not contain it.
  cases.push_back({keys::Rated, I(1)});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + ", " + c.v.label);
    Open("GamePlay", [&] { Put(c.key, c.v); });
    Play();
    ironvale::GameManager1* gm = ironvale::GameManager1::instance.get();
    ASSERT_NE(gm, nullptr);
    // With the counter at 2, the ShowAltAddsAfter call below is expected to log the prompt
    // whenever the stored values allow it.
    gm->addcall = 2;
    EXPECT_EQ(Errors(), baseline);
    te.log().Clear();
    gm->ShowAltAddsAfter();
    const bool isSeen = c.key == std::string(keys::RateSeen);
    // RateSeen allows the prompt up to 1, so -1000 shows it and 1000000 does not; a text or float
    // reads as 0 and shows it. For Rated anything but 1 shows it.
    const bool prompt = isSeen ? AsInt(c.v) <= 1 : AsInt(c.v) != 1;
    EXPECT_EQ(te.log().Has("rateShow"), prompt);
    if (isSeen) {
      gm->OnLater();
      const int seen = AsInt(c.v);
      // Putting the prompt off counts one more showing, and the count stops at INT_MAX instead of
      // wrapping round to a negative number that would bring the prompt back.
      EXPECT_EQ(PlayerPrefs::GetInt(keys::RateSeen, -77), seen == INT_MAX ? INT_MAX : seen + 1);
    }
    Seconds(6);
    // Expects no lines at all, not the baseline, because the log was cleared after the scene had
    // loaded.
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
  }
}

TEST_F(StoredLevelValues, TheSavedFirePlaceIsReadAndDiscardedAfterPlay) {
  for (const char* scene : {"GamePlay 7", "GamePlay"}) {
    Open(scene);
    Play();
    const std::vector<std::string> baseline = Errors();
    for (const char* key : {keys::xx, keys::yy}) {
      // One coordinate is hostile and the other absent in each case, so the pair is also
      // incomplete.
      for (const Stored& v : HostileFloats()) {
        SCOPED_TRACE(std::string(scene) + ", " + key + ", " + v.label);
        Open(scene, [&] { Put(key, v); });
        Play();
        EXPECT_TRUE(ironvale::GameManager1::instance->cf2->activeSelf());
        EXPECT_EQ(Errors(), baseline);
      }
    }
  }
}

// ---- prize wheel ----

TEST_F(StoredValues, ThePrizeWheelShowsStoredBalancesAndChargesOnlyWhatIsThere) {
  Open("SpinWheel");
  const std::vector<std::string> baseline = Errors();
  for (const char* key : {keys::Coins, keys::Diamonds, keys::Gems}) {
    for (const Stored& v : HostileInts()) {
      SCOPED_TRACE(std::string(key) + ", " + v.label);
      Open("SpinWheel", [&] {
        // Marks the starting coins as already granted; without this the wheel would add 2000 and
        // hide the balance under test.
        PlayerPrefs::SetInt(keys::first_time, 1);
        Put(key, v);
      });
      auto* cm = ironvale::Coins_manager::instance.get();
      auto* wheel = Find<ironvale::FortuneWheelManager>();
      ASSERT_TRUE(cm && wheel);
      const std::string k = key;
      // Only one of the three balances is stored in each case, so the other two are expected to be
      // 0.
      const int coins = k == keys::Coins ? AsInt(v) : 0;
      const int diamonds = k == keys::Diamonds ? AsInt(v) : 0;
      const int gems = k == keys::Gems ? AsInt(v) : 0;
      EXPECT_EQ(cm->coins, coins);
      EXPECT_EQ(cm->diamonds, diamonds);
      EXPECT_EQ(cm->Gems, gems);
      EXPECT_EQ(wheel->CurrentCoinsText->text, std::to_string(coins));
      Seconds(1);
      EXPECT_EQ(wheel->TurnButton->interactable, coins >= wheel->TurnCost);

      // A spin is refused below the cost and charged once otherwise.
      wheel->TurnWheel();
      // A balance of -1 is below the cost, so it stays -1 and no spin starts; 1000000 loses the
      // cost once.
      const bool spun = coins >= wheel->TurnCost;
      EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), spun ? coins - wheel->TurnCost : coins);
      // Lets the spin finish, since its prize may change the coins; the balance for the exchange
      // is read after that.
      Seconds(5);

      // The exchange adds what the diamonds and gems are worth, capped, nothing for a
      // negative count, and never lowers the coins below 0.
      const int before = cm->coins;
      // Works in long long because INT_MAX times a rate does not fit an int. Each product is
      // capped on its own, and the sum of two capped values still fits.
      auto worth = [](int n, int rate) {
        return n <= 0 ? 0LL : std::min<long long>(INT_MAX, static_cast<long long>(n) * rate);
      };
      const long long total =
          std::min<long long>(INT_MAX, worth(diamonds, ironvale::ExchangeCoins::kCoinsPerDiamond) +
                                           worth(gems, ironvale::ExchangeCoins::kCoinsPerGem));
      auto* exchange = Find<ironvale::ExchangeCoins>();
      ASSERT_NE(exchange, nullptr);
      // The panel is open when its button is pressed.
      for (engine::Transform* t = exchange->transform(); t; t = t->parent())
        t->gameObject()->SetActive(true);
      exchange->onExchange();
      // A debt of -1000 with nothing to exchange becomes 0, and a balance already at INT_MAX stays
      // there.
      const long long after = std::clamp<long long>(before + total, 0, INT_MAX);
      EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins, -77), after);
      EXPECT_EQ(PlayerPrefs::GetInt(keys::Diamonds, -77), 0);
      EXPECT_EQ(PlayerPrefs::GetInt(keys::Gems, -77), 0);
      // The displayed number is checked only after two seconds, which gives the text time to catch
      // up with the new balance.
      Seconds(2);
      EXPECT_EQ(wheel->CurrentCoinsText->text, std::to_string(after));
      EXPECT_EQ(Errors(), baseline);
    }
  }
}

TEST_F(StoredValues, ThePrizeWheelGrantsTheStartingCoinsOnlyWhenTheMarkReadsZero) {
  Open("SpinWheel");
  const std::vector<std::string> baseline = Errors();
  for (const Stored& v : HostileInts()) {
    SCOPED_TRACE(v.label);
    Open("SpinWheel", [&] { Put(keys::first_time, v); });
    const bool first = AsInt(v) == 0;
    // -77 shows that no coins entry was created. In this list the texts and floats read as 0 and
    // bring the grant, while the ints count as a mark already set.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins, -77), first ? 2000 : -77);
    if (first) {
      EXPECT_EQ(PlayerPrefs::GetInt(keys::first_time, -77), 1);
    }
    Seconds(1);
    EXPECT_EQ(Errors(), baseline);
  }
}

TEST_F(StoredValues, TheWheelsStoreHelperAddsWithinTheIntRange) {
  Open("SpinWheel");
  auto pm = ironvale::PlayerPrefManager::Instance();
  ASSERT_TRUE(pm);
  for (const Stored& v : HostileInts()) {
    for (int add : {100, -100}) {
      SCOPED_TRACE(v.label + ", add " + std::to_string(add));
      // Stored again for each amount, because the previous round changed the balance.
      Put(keys::Coins, v);
      EXPECT_EQ(pm->GetGameCoins(), AsInt(v));
      pm->SetGameCoins(add);
      // Despite its name, SetGameCoins adds: -1 and 100 give 99, INT_MAX and 100 stay at INT_MAX,
      // and a text read as 0 less 100 stays at 0.
      EXPECT_EQ(pm->GetGameCoins(),
                std::clamp<long long>(static_cast<long long>(AsInt(v)) + add, 0, INT_MAX));
    }
  }
}

// ---- controls ----

class StoredStickPlace : public ::testing::Test {
 protected:
  // Builds the stick and its two button objects by hand instead of loading a scene, so just the
  // placing code is under test.
  void SetUp() override {
    GameObject* canvas = ui_test::MakeCanvas("Canvas");
    GameObject* go = ui_test::MakeElement("Stick", canvas, {});
    go->AddComponent<engine::Image>();
    stick = go->AddComponent<engine::TouchStick>();
    d = go->AddComponent<ironvale::dargornot>();
    d->fixedbtn = GameObject::Create("FixedBtn");
    d->dragablebtn = GameObject::Create("DragableBtn");
    // A starting place unlike any expected result, so a saved place that was not applied shows up
    // as a difference.
    go->transform()->SetLocalPosition({-420, 130, 0});
    te.Frames(1);
  }
  testing_support::TestEngine te;
  engine::TouchStick* stick = nullptr;
  ironvale::dargornot* d = nullptr;
};

TEST_F(StoredStickPlace, ANonFiniteSavedPlaceCountsAsNeverSaved) {
  for (const char* key : {keys::xx, keys::yy}) {
    for (const Stored& v : HostileFloats()) {
      SCOPED_TRACE(std::string(key) + ", " + v.label);
      PlayerPrefs::DeleteAll();
      // Both coordinates start out good and then one is overwritten, which shows that a bad x
      // leaves y at 34 and a bad y leaves x at 12.
      PlayerPrefs::SetFloat(keys::xx, 12.0f);
      PlayerPrefs::SetFloat(keys::yy, 34.0f);
      Put(key, v);
      te.log().Clear();
      d->newpos();
      te.Frames(2);
      const float read = AsFloat(v);
      // A non-finite coordinate becomes 0, the same as one that was not saved; FLT_MAX is finite
      // and is used as it is.
      const float want = std::isfinite(read) ? read : 0.0f;
      const engine::Vector3 at = stick->transform()->localPosition();
      EXPECT_EQ(at.x, key == std::string(keys::xx) ? want : 12.0f);
      EXPECT_EQ(at.y, key == std::string(keys::yy) ? want : 34.0f);
      EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
      // A non-finite coordinate is reported with exactly one error line. An int or a string reads
      // as a plain 0 and is not reported.
      EXPECT_EQ(te.log().Errors().size(), std::isfinite(read) ? 0u : 1u)
          << ::testing::PrintToString(te.log().Errors());
    }
  }
}

}  // namespace

/*
 * Checks which events the static CustomAnalytics operations send and which log lines they write,
 * with a recording client in place to collect the events. Tables of closures are run one by one
 * against the same client and log, which are both cleared between rows. Separate tests cover
 * missing texts, a client that throws, calls by name through the registry, and the consent value
 * read from the stored preferences. That value is kept in a static field, so it has to be put back
 * to -1 around the tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "monetization/CustomAnalytics.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/sdk/AnalyticsClient.h"
#include "state/GlobalScripts.h"
#include "tests/support/TestEngine.h"

using ironvale::CustomAnalytics;
using ironvale::OptText;
using Strings = std::vector<std::string>;

namespace {

class Analytics : public ::testing::Test {
 protected:
  void SetUp() override {
    // -1 counts as not yet read; a value of 2 or more left by an earlier test would be returned
    // without looking at the store.
    CustomAnalytics::ConsentValue = -1;
    eng.log().Clear();
  }
  void TearDown() override { CustomAnalytics::ConsentValue = -1; }
  testing_support::TestEngine eng;
  engine::sdk::RecordingAnalyticsClient client;
  // Declared after client, so it is destroyed first, while the client it was given still exists.
  engine::sdk::ScopedAnalyticsClient scoped{client};
};

// call is a closure, so building the table sends nothing; events and lines are compared in full,
// so an extra or reordered entry fails the row.
struct OpCase {
  const char* label;
  std::function<void()> call;
  Strings events;
  Strings lines;
};

// Stands for a text that is absent rather than blank; nullptr arguments in the tables count as
// missing too.
const std::optional<std::string> kMissing;

// Covers two kinds of operation. Those that clean a text replace each space in it with an
// underscore and leave levelNo as it is: the level " a  b " becomes _a__b_, so with "1 2" the
// event is level_failed__a__b__1 2. The two-text logLevelStarted and logNotificationOpened keep
// their spaces.
std::vector<OpCase> Cases() {
  using CA = CustomAnalytics;
  // A missing text that needs no cleaning leaves just its separators, as in
  // level_started__MainMenu. The log line is not a copy of the event: for the two-text start,
  // level_started is directly followed by the level, without the underscore that the event has.
  return {
      {"started, two texts: spaces kept, level line first",
       [] { CA::logLevelStarted("Play ", "MainMenu"); },
       {"level_started_Play _MainMenu"},
       {"level  Play ", "Analytics: level_startedPlay _MainMenu",
        "Analytics: logLevelStarted:Play :MainMenu"}},
      {"started, pause at index 10",
       [] { CA::logLevelStarted("GamePlay_Pause_Level", "10"); },
       {"level_started_GamePlay_Pause_Level_10"},
       {"level  GamePlay_Pause_Level", "Analytics: level_startedGamePlay_Pause_Level_10",
        "Analytics: logLevelStarted:GamePlay_Pause_Level:10"}},
      {"started, three texts: level cleaned, world left out",
       [] { CA::logLevelStarted("World 1", "Night Raid", "4"); },
       {"level_started_Night_Raid_4"},
       {"Analytics: level_startedNight_Raid_4"}},
      {"failed, two texts",
       [] { CA::logLevelFailed("Level One", "7"); },
       {"level_failed_Level_One_7"},
       {"Analytics: level_failed_Level_One_7"}},
      {"failed, three texts: world only in the second line",
       [] { CA::logLevelFailed("World 1", "Level One", "7"); },
       {"level_failed_Level_One_7"},
       {"Analytics: level_failed_Level_One_7", "Analytics: logLevelFailed:World 1:Level_One:7"}},
      {"failed, every space replaced, levelNo untouched",
       [] { CA::logLevelFailed(" a  b ", "1 2"); },
       {"level_failed__a__b__1 2"},
       {"Analytics: level_failed__a__b__1 2"}},
      {"completed, two texts",
       [] { CA::logLevelCompleted("Level Two", "8"); },
       {"level_completed_Level_Two_8"},
       {"Analytics: level_completed_Level_Two_8"}},
      {"completed, three texts",
       [] { CA::logLevelCompleted("W", "Level Two", "8"); },
       {"level_completed_Level_Two_8"},
       {"Analytics: level_completed_Level_Two_8"}},
      {"notification: spaces kept",
       [] { CA::logNotificationOpened("Notification Opened"); },
       {"Open_Notification Opened"},
       {"level  Notification Opened", "Analytics: Open_Notification Opened"}},
      {"design event: two words joined",
       [] { CA::logDesignEvent("boss defeated"); },
       {"boss_defeated"},
       {"Analytics: boss_defeated"}},
      // A missing text joins as nothing where no cleaning is needed.
      {"started, missing level",
       [] { CA::logLevelStarted(kMissing, "MainMenu"); },
       {"level_started__MainMenu"},
       {"level  ", "Analytics: level_started_MainMenu", "Analytics: logLevelStarted::MainMenu"}},
      {"started, missing levelNo",
       [] { CA::logLevelStarted("Exit", nullptr); },
       {"level_started_Exit_"},
       {"level  Exit", "Analytics: level_startedExit_", "Analytics: logLevelStarted:Exit:"}},
      {"notification, missing",
       [] { CA::logNotificationOpened(kMissing); },
       {"Open_"},
       {"level  ", "Analytics: Open_"}},
      {"failed, missing levelNo and world",
       [] { CA::logLevelFailed(kMissing, "a b", static_cast<const char*>(nullptr)); },
       {"level_failed_a_b_"},
       {"Analytics: level_failed_a_b_", "Analytics: logLevelFailed::a_b:"}},
  };
}

TEST_F(Analytics, EachOperationSendsItsEventAndWritesItsLinesInOrder) {
  for (auto& c : Cases()) {
    SCOPED_TRACE(c.label);
    client.events.clear();
    eng.log().Clear();
    c.call();
    EXPECT_EQ(client.events, c.events);
    EXPECT_EQ(eng.log().Texts(), c.lines);
    EXPECT_TRUE(eng.log().Errors().empty());
  }
}

// Operations that must clean a missing text fail: nothing sent, one line.
TEST_F(Analytics, AMissingTextToCleanSendsNothingAndWritesOneErrorLine) {
  using CA = CustomAnalytics;
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"started/3", [] { CA::logLevelStarted("W", kMissing, "1"); }},
      {"failed/2", [] { CA::logLevelFailed(kMissing, "1"); }},
      {"failed/3", [] { CA::logLevelFailed("W", nullptr, "1"); }},
      {"completed/2", [] { CA::logLevelCompleted(kMissing, "1"); }},
      {"completed/3", [] { CA::logLevelCompleted("W", kMissing, "1"); }},
      {"design", [] { CA::logDesignEvent(kMissing); }},
  };
  for (auto& [label, call] : cases) {
    SCOPED_TRACE(label);
    client.events.clear();
    eng.log().Clear();
    EXPECT_NO_THROW(call());
    EXPECT_TRUE(client.events.empty());
    ASSERT_EQ(eng.log().Lines().size(), 1u);
    // The failure is written as an Info line, which is why the check reads Lines and not Errors.
    EXPECT_EQ(eng.log().Lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(eng.log().Lines()[0].text.rfind("Analytics: Error in Analytics: ", 0), 0u)
        << eng.log().Lines()[0].text;
  }
}

TEST_F(Analytics, AClientFaultEndsTheOperationWithTheFailureText) {
  client.failWith = std::make_exception_ptr(std::runtime_error("upload queue full"));
  EXPECT_NO_THROW(CustomAnalytics::logLevelStarted("Play ", "MainMenu"));
  // The level line comes before the send; nothing after the failed send.
  EXPECT_EQ(eng.log().Texts(),
            (Strings{"level  Play ", "Analytics: Error in Analytics: upload queue full"}));

  eng.log().Clear();
  // An int is not a std::exception and has no what(), so the text falls back to unknown error. The
  // design event writes nothing before sending, which leaves that as the single line.
  client.failWith = std::make_exception_ptr(42);
  EXPECT_NO_THROW(CustomAnalytics::logDesignEvent("a b"));
  EXPECT_EQ(eng.log().Texts(), (Strings{"Analytics: Error in Analytics: unknown error"}));
}

TEST_F(Analytics, StaticOperationsAreCallableByNameWithBothArities) {
  auto& r = engine::Registry::Get();
  const engine::StaticOpInfo* started = r.FindStaticOp("CustomAnalytics.logLevelStarted");
  ASSERT_NE(started, nullptr);
  started->byArity.at(2)({"Spin", "GO"});
  started->byArity.at(3)({"w", "Back Home", "2"});
  r.FindStaticOp("CustomAnalytics.logLevelFailed")->byArity.at(2)({"a b", "1"});
  r.FindStaticOp("CustomAnalytics.logLevelFailed")->byArity.at(3)({"w", "a b", "1"});
  r.FindStaticOp("CustomAnalytics.logLevelCompleted")->byArity.at(2)({"a b", "2"});
  r.FindStaticOp("CustomAnalytics.logLevelCompleted")->byArity.at(3)({"w", "a b", "2"});
  r.FindStaticOp("CustomAnalytics.logNotificationOpened")->byArity.at(1)({"Click"});
  r.FindStaticOp("CustomAnalytics.logDesignEvent")->byArity.at(1)({"x y"});
  // The operation without parameters takes an empty argument list; it sends no event, so the nine
  // calls here leave eight entries.
  r.FindStaticOp("CustomAnalytics.getConsentValue")->byArity.at(0)({});
  EXPECT_EQ(client.events,
            (Strings{"level_started_Spin_GO", "level_started_Back_Home_2", "level_failed_a_b_1",
                     "level_failed_a_b_1", "level_completed_a_b_2", "level_completed_a_b_2",
                     "Open_Click", "x_y"}));
}

// The typical caller: the level index as decimal text, no sign, no leading zeros.
TEST_F(Analytics, LevelIndexTextFromTheSharedState) {
  // The index is shared static state, so it is restored afterwards for other tests.
  const int saved = ironvale::GlobalScripts::CurrLevelIndex;
  ironvale::GlobalScripts::CurrLevelIndex = 10;
  CustomAnalytics::logLevelStarted("GamePlay_Pause_Level",
                                   std::to_string(ironvale::GlobalScripts::CurrLevelIndex));
  ironvale::GlobalScripts::CurrLevelIndex = saved;
  EXPECT_EQ(client.events, (Strings{"level_started_GamePlay_Pause_Level_10"}));
}

struct ConsentCase {
  std::optional<int> stored;  // none: key absent
  int changedTo;              // stored after the first call
  // first is expected from two calls in a row, afterChange from the call made once the store has
  // been changed.
  int first, afterChange;
};
// The fixture's SetUp runs for each row, so a 5 cached by one row cannot answer for the next.
class Consent : public Analytics, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(Consent, OneOrLessIsReadEveryCallTwoOrMoreOnce) {
  const ConsentCase c = GetParam();
  if (c.stored) engine::PlayerPrefs::SetInt("ConsentValue", *c.stored);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), c.first);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), c.first);
  // With 1 stored, the change to 0 is seen by the next call; with 5 stored, the change to 0 is
  // ignored and 5 is returned again.
  engine::PlayerPrefs::SetInt("ConsentValue", c.changedTo);
  EXPECT_EQ(CustomAnalytics::getConsentValue(), c.afterChange);
  EXPECT_EQ(CustomAnalytics::ConsentValue, c.afterChange);
  // Nothing is sent or logged, and the facade never writes the key.
  EXPECT_TRUE(client.events.empty());
  EXPECT_TRUE(eng.log().Lines().empty());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ConsentValue"), c.changedTo);
}
// The rows with 1 and 2 sit on either side of the limit: 1 is still read again, while 2 is kept
// although the store drops to 1.
INSTANTIATE_TEST_SUITE_P(Table, Consent,
                         ::testing::Values(ConsentCase{std::nullopt, 3, 0, 3},  // absent reads 0
                                           ConsentCase{1, 0, 1, 0},             // re-read each call
                                           ConsentCase{-4, 2, -4, 2},
                                           ConsentCase{5, 0, 5, 5},  // cached
                                           ConsentCase{2, 1, 2, 2}));

TEST(AnalyticsWithoutEngine, ConsentIsTheDefaultAndNothingEscapes) {
  engine::LogCapture log;
  CustomAnalytics::ConsentValue = -1;
  // Starts at -1 so that a returned 0 can be told from no assignment at all.
  int value = -1;
  EXPECT_NO_THROW(value = CustomAnalytics::getConsentValue());
  EXPECT_EQ(value, 0);
  EXPECT_EQ(CustomAnalytics::ConsentValue, -1);  // not cached: read again once there is a store
  EXPECT_NO_THROW(CustomAnalytics::logLevelStarted("Play ", "MainMenu"));
}

}  // namespace

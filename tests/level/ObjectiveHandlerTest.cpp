// The objectives tracker: counting kills per objective, the fade and its swap of
// objects, success and the saved fire-button place, the hit latch re-armed per
// kill, the message banner, and a scene without a list for the level played.
#include <gtest/gtest.h>

#include <algorithm>

#include "level/GameDialogs.h"
#include "level/GameManager1.h"
#include "level/ObjectiveHandler.h"
#include "platform/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/level/LevelTestUtil.h"

using ironvale::AS_BulletHiter;
using ironvale::GameManager1;
using ironvale::GlobalScripts;
using ironvale::ObjectiveHandler;

namespace {

class Tracker : public level_test::LevelTest {
 protected:
  // Loads the fixture for one of its objective lists and starts the tracker.
  void Play(int levelIndex) {
    GlobalScripts::CurrLevelIndex = levelIndex;
    Load("objectives_tracker.json");
    te.Frames(1);
    tracker = ObjectiveHandler::instance.get();
    ASSERT_NE(tracker, nullptr);
    tracker->InitObjeiveMech();
  }
  bool Active(const std::string& name) { return Obj(name)->activeSelf(); }
  float Alpha() { return tracker->toFade->color.a; }
  ObjectiveHandler* tracker = nullptr;
};

TEST_F(Tracker, OneKillObjectiveOfThreeRequestsSuccessOnTheThirdKillWithoutAFade) {
  Play(0);
  EXPECT_TRUE(tracker->Started);
  EXPECT_EQ(tracker->currentLevel, 0);
  EXPECT_EQ(tracker->Enemies, 3);

  tracker->EnemyKilled();
  tracker->EnemyKilled();
  EXPECT_EQ(tracker->Enemies, 1);
  EXPECT_FALSE(GameManager1::instance->IsInvoking("OnSuccess"));
  EXPECT_FALSE(te.log().Has("Level completed"));

  tracker->EnemyKilled();
  EXPECT_EQ(tracker->Enemies, 0);
  EXPECT_EQ(tracker->Progress, 1);
  EXPECT_TRUE(GameManager1::instance->IsInvoking("OnSuccess"));
  EXPECT_EQ(te.log().Count("Level completed"), 1);
  EXPECT_FALSE(tracker->fading);
  EXPECT_FALSE(Active("FadeOverlay"));

  // The play controller opens the success dialog a second later.
  te.Frames(30, 0.05);
  EXPECT_FALSE(Active("FadeOverlay"));
  EXPECT_TRUE(Active("SuccessPanel"));

  // The tracker stays done: a further kill still counts down, and nothing breaks.
  tracker->EnemyKilled();
  EXPECT_EQ(tracker->Enemies, -1);
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(Tracker, CompletionStoresTheFireButtonPlaceAndLogsIt) {
  Play(0);
  for (int i = 0; i < 3; ++i) tracker->EnemyKilled();
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("xx"), 120.5f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("yy"), -40.0f);
  std::vector<std::string> texts = te.log().Texts();
  auto done = std::find(texts.begin(), texts.end(), "Level completed");
  ASSERT_NE(done, texts.end());
  ASSERT_GE(texts.end() - done, 3);
  EXPECT_EQ(done[1], "xx = 120.5");
  EXPECT_EQ(done[2], "yy = -40");
}

TEST_F(Tracker, AKillObjectiveOfNoObjectsCompletesOnTheFirstKill) {
  Play(1);
  EXPECT_EQ(tracker->Enemies, 0);
  tracker->EnemyKilled();
  EXPECT_EQ(tracker->Enemies, -1);
  EXPECT_TRUE(GameManager1::instance->IsInvoking("OnSuccess"));
  EXPECT_TRUE(te.log().Has("Level completed"));
}

TEST_F(Tracker, KillsDuringASecureObjectiveOnlyScheduleTheRearm) {
  Play(2);
  AS_BulletHiter::chek = false;
  for (int i = 0; i < 4; ++i) tracker->EnemyKilled();
  EXPECT_EQ(tracker->Enemies, 0);
  EXPECT_EQ(tracker->Progress, 0);
  EXPECT_FALSE(tracker->fading);
  EXPECT_FALSE(GameManager1::instance->IsInvoking("OnSuccess"));
  EXPECT_TRUE(tracker->IsInvoking("setcheck"));

  // The scene's wiring completes it; the next objective's objects come in with the swap.
  tracker->Progressed();
  EXPECT_TRUE(tracker->fading);
  te.Frames(120, 1.0 / 30);
  EXPECT_FALSE(Active("Gate"));
  EXPECT_TRUE(Active("Sentry1"));
  EXPECT_TRUE(Active("Sentry2"));
  EXPECT_EQ(tracker->Enemies, 2);
  EXPECT_TRUE(AS_BulletHiter::chek);
}

TEST_F(Tracker, EveryKillRearmsTheHitLatchThreeSecondsLater) {
  Play(0);
  AS_BulletHiter::chek = false;
  tracker->EnemyKilled();  // at 0 s
  te.Frames(10, 0.1);
  tracker->EnemyKilled();  // at 1 s
  te.Frames(19, 0.1);      // 2.9 s
  EXPECT_FALSE(AS_BulletHiter::chek);
  te.Frames(2, 0.1);  // 3.1 s: the first re-arm
  EXPECT_TRUE(AS_BulletHiter::chek);

  AS_BulletHiter::chek = false;  // a counted hit in between
  te.Frames(8, 0.1);             // 3.9 s
  EXPECT_FALSE(AS_BulletHiter::chek);
  te.Frames(2, 0.1);  // 4.1 s: the second kill's own re-arm
  EXPECT_TRUE(AS_BulletHiter::chek);

  AS_BulletHiter::chek = false;
  te.Frames(30, 0.1);  // nothing else was reported
  EXPECT_FALSE(AS_BulletHiter::chek);
}

TEST_F(Tracker, TheFadeSwapsTheObjectsWhileTheScreenIsCovered) {
  Play(3);
  EXPECT_EQ(tracker->Enemies, 2);
  tracker->EnemyKilled();
  tracker->EnemyKilled();
  EXPECT_EQ(tracker->Progress, 1);
  EXPECT_TRUE(Active("FadeOverlay"));
  EXPECT_TRUE(tracker->fading && tracker->fadeIn && !tracker->fadeOut);

  // Fading in: nothing is swapped yet.
  te.Frames(7, 0.125);  // alpha 0.875
  EXPECT_FLOAT_EQ(Alpha(), 0.875f);
  EXPECT_TRUE(Active("Guard1"));
  EXPECT_FALSE(Active("Sniper1"));

  te.Frames(2, 0.125);  // alpha reached 1, then the covered frame swaps
  EXPECT_FALSE(tracker->fadeIn);
  EXPECT_TRUE(tracker->fadeOut);
  EXPECT_FALSE(Active("Guard1"));  // DisableOnNext
  EXPECT_TRUE(Active("Guard2"));   // stays
  EXPECT_TRUE(Active("Sniper1"));
  EXPECT_TRUE(Active("Sniper2"));
  EXPECT_EQ(tracker->Enemies, 2);
  EXPECT_FALSE(Active("Boss"));

  // Fading out, then the overlay goes away.
  te.Frames(12, 0.125);
  EXPECT_FALSE(tracker->fading);
  EXPECT_FALSE(tracker->fadeOut);
  EXPECT_FALSE(Active("FadeOverlay"));
  EXPECT_LE(Alpha(), 0.0f);

  // The next objective fades again from where the overlay was left.
  tracker->EnemyKilled();
  tracker->EnemyKilled();
  te.Frames(40, 0.125);
  EXPECT_FALSE(Active("Sniper1"));
  EXPECT_TRUE(Active("Sniper2"));
  EXPECT_TRUE(Active("Boss"));
  EXPECT_EQ(tracker->Enemies, 1);
  tracker->EnemyKilled();
  EXPECT_TRUE(GameManager1::instance->IsInvoking("OnSuccess"));
}

TEST_F(Tracker, AKilledObjectThatIsGoneDoesNotStopTheSwap) {
  Play(3);
  engine::DestroyImmediate(Obj("Guard1"));  // shot down and removed, DisableOnNext
  tracker->EnemyKilled();
  tracker->EnemyKilled();
  te.Frames(10, 0.125);  // covered: the swap runs
  EXPECT_TRUE(te.log().Errors().empty()) << te.log().Errors().front();
  EXPECT_TRUE(Active("Sniper1"));
  EXPECT_EQ(tracker->Enemies, 2);
}

TEST_F(Tracker, KillsBeforeTheTrackerStartsCountForNothing) {
  GlobalScripts::CurrLevelIndex = 0;
  Load("objectives_tracker.json");
  te.Frames(1);
  tracker = ObjectiveHandler::instance.get();
  ASSERT_NE(tracker, nullptr);
  ASSERT_FALSE(tracker->Started);
  tracker->EnemyKilled();  // e.g. a target shot during the intro
  EXPECT_EQ(tracker->Progress, 0);
  EXPECT_FALSE(GameManager1::instance->IsInvoking("OnSuccess"));
  EXPECT_TRUE(tracker->IsInvoking("setcheck"));  // the hit latch is still re-armed
  tracker->InitObjeiveMech();
  EXPECT_EQ(tracker->Enemies, 3);
}

TEST_F(Tracker, FromHalfCoveredTheFadeInTakesHalfASecond) {
  Play(3);
  tracker->toFade->color.a = 0.5f;
  tracker->EnemyKilled();
  tracker->EnemyKilled();
  te.Frames(3, 0.125);  // 0.375 s
  EXPECT_TRUE(tracker->fadeIn);
  EXPECT_FALSE(Active("Sniper1"));
  te.Frames(2, 0.125);  // 0.625 s
  EXPECT_FALSE(tracker->fadeIn);
  EXPECT_TRUE(Active("Sniper1"));
}

TEST_F(Tracker, AFrozenSceneHoldsTheFade) {
  Play(3);
  tracker->EnemyKilled();
  tracker->EnemyKilled();
  engine::Time::SetTimeScale(0);
  te.Frames(60);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_FALSE(Active("Sniper1"));
  engine::Time::SetTimeScale(1);
}

TEST_F(Tracker, AKillDuringTheFadeInAdvancesOnceMore) {
  Play(3);
  tracker->EnemyKilled();
  tracker->EnemyKilled();
  te.Frames(2, 0.125);
  // The objective just reached is a Kill objective but the count is still the
  // finished one's: this kill completes it too.
  tracker->EnemyKilled();
  EXPECT_EQ(tracker->Progress, 2);
  EXPECT_EQ(tracker->Enemies, -1);
  te.Frames(10, 0.125);
  // The swap retires the objective before the one reached and shows the one reached.
  EXPECT_TRUE(Active("Guard1"));
  EXPECT_FALSE(Active("Sniper1"));
  EXPECT_TRUE(Active("Boss"));
  EXPECT_EQ(tracker->Enemies, 1);
}

TEST_F(Tracker, CompletingTheLastObjectiveDuringTheFadeLeavesNothingToShow) {
  Play(4);
  tracker->EnemyKilled();  // scout: fade towards the pilot
  te.Frames(2, 0.125);
  tracker->EnemyKilled();  // finishes the pilot's objective before it is shown
  EXPECT_EQ(tracker->Progress, 2);
  EXPECT_TRUE(GameManager1::instance->IsInvoking("OnSuccess"));
  te.Frames(30, 0.125);
  // The swap retires the objective before Progress (the pilot's) and has none to show.
  EXPECT_TRUE(Active("Scout"));
  EXPECT_FALSE(Active("Pilot"));
  EXPECT_FALSE(tracker->fading);
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(Tracker, ProgressedAdvancesAnyObjectiveAndEndsTheLevelAfterTheLast) {
  Play(0);
  tracker->Progressed();
  EXPECT_EQ(tracker->Progress, 1);
  EXPECT_FALSE(tracker->fading);
  EXPECT_TRUE(GameManager1::instance->IsInvoking("OnSuccess"));
  EXPECT_TRUE(te.log().Has("Level completed"));
}

TEST_F(Tracker, NoObjectiveListForTheLevelIsOneErrorLinePerReport) {
  for (int index : {5, 9}) {  // an empty list, and no list at all
    SCOPED_TRACE(index);
    Play(index);
    ASSERT_EQ(te.log().Errors().size(), 1u);
    EXPECT_NE(te.log().Errors()[0].find("level index " + std::to_string(index)), std::string::npos);
    te.log().Clear();
    AS_BulletHiter::chek = false;
    tracker->EnemyKilled();
    tracker->Progressed();
    EXPECT_EQ(te.log().Errors().size(), 2u);
    EXPECT_EQ(tracker->Progress, 0);
    te.Frames(40, 0.1);  // the re-arm still comes
    EXPECT_TRUE(AS_BulletHiter::chek);
    te.log().Clear();
  }
}

struct BannerCase {
  const char* name;
  const char* text;  // nullptr: the operation called without an argument
  const char* expected;
  float shownAt, hiddenAt;
};

class Banner : public Tracker, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(Banner, ShowsTheMessageThenHidesTheBanner) {
  const BannerCase& c = GetParam();
  Play(0);
  std::string text = c.text ? c.text : "";
  engine::CallOperation(*tracker, c.name, c.text ? &text : nullptr);
  EXPECT_EQ(tracker->lastcheckpointtext->text, c.expected);
  const double dt = 0.05;
  auto run = [&](float seconds) { te.Frames(static_cast<int>(seconds / dt + 0.5), dt); };
  run(c.shownAt - 0.05f);
  EXPECT_FALSE(Active("Banner"));
  run(0.1f);  // just past the show time
  EXPECT_TRUE(Active("Banner"));
  run(c.hiddenAt - c.shownAt - 0.1f);  // just before the hide time
  EXPECT_TRUE(Active("Banner"));
  run(0.1f);
  EXPECT_FALSE(Active("Banner"));
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

INSTANTIATE_TEST_SUITE_P(
    Messages, Banner,
    ::testing::Values(BannerCase{"checklastobjective", "Reach the tower", "Reach the tower", 3, 15},
                      BannerCase{"settextontext", "Defuse the bomb", "Defuse the bomb", 0.1f, 5},
                      BannerCase{"settextontext", nullptr, "", 0.1f, 5}));

TEST_F(Tracker, SingletonsAndTheLatchReadAsStatics) {
  Play(0);
  const engine::Registry& r = engine::Registry::Get();
  EXPECT_EQ(r.FindStatic("ObjectiveHandler.instance")->get(), "Tracker");
  r.FindStatic("AS_BulletHiter.chek")->set(false);
  EXPECT_FALSE(AS_BulletHiter::chek);
  EXPECT_EQ(engine::FindField(*tracker, "Enemies")->get(static_cast<engine::Component*>(tracker)),
            3);
  te->ResetToEmptyScene();
  EXPECT_TRUE(r.FindStatic("ObjectiveHandler.instance")->get().is_null());
}

}  // namespace

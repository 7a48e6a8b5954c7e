/*
 * Follows a rewarded video from loading through showing to the reward, and the cover that the
 * mini-games raise around an interstitial. Time moves in quarter-second frames, so the tests can
 * check the frame before and the frame after each deadline. A load is ready within one second and
 * a video completes after five, both on the real clock; the cover counts game time and stops with
 * it. Completion reaches the facade by name, and the facade then enables the buttons whose panel
 * flags are set.
 */
#include <gtest/gtest.h>

#include <string>

#include "monetization/ExchangeCoins.h"
#include "monetization/GetFreeTurn.h"
#include "monetization/MiniGamesAds.h"
#include "monetization/OrvellaAds.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/sdk/AdSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "tests/monetization/AdsTestFixture.h"

using ads_test::AdsScene;
using ads_test::Strings;
using engine::sdk::AdSdk;
using engine::sdk::RewardedState;

namespace {

constexpr double kDt = 0.25;  // exact in binary, so time sums are exact

bool Interactable(engine::GameObject* go) {
  return go->GetComponent<engine::Button>()->interactable;
}

class Rewarded : public AdsScene {
 protected:
  // The facade's start asks for a video at the scene's placement (1 here).
  void StartedAndLoaded() {
    // The two start frames take 1/60 s each, too short to finish the load that the facade's start
    // asks for; the four frames after them do finish it.
    Started(ads_test::kRewarded);
    eng.Frames(4, kDt);  // one second of real time
    ASSERT_EQ(AdSdk::Rewarded(1), RewardedState::Available);
    Clear();
  }
};

// Three frames of 0.25 s give 0.75 s, still too early; the fourth reaches one second and the video
// is available.
TEST_F(Rewarded, ALoadMakesAVideoAvailableAfterAShortTime) {
  Started(ads_test::kRewarded);
  EXPECT_EQ(AdSdk::Rewarded(1), RewardedState::Loading);
  EXPECT_FALSE(Facade()->IsRewardedVideoAvailable());
  eng.Frames(3, kDt);
  EXPECT_FALSE(Facade()->IsRewardedVideoAvailable());
  eng.Frames(1, kDt);
  EXPECT_TRUE(Facade()->IsRewardedVideoAvailable());
  EXPECT_EQ(AdSdk::Rewarded(0), RewardedState::Idle);  // other placements have none
}

TEST_F(Rewarded, ShownVideoCompletesAndNotifiesTheFacadeByNameInOrder) {
  StartedAndLoaded();
  // The state changes within the call, while the shown notification arrives one frame later.
  Facade()->ShowRewardedVideo();
  EXPECT_EQ(AdSdk::Rewarded(1), RewardedState::Showing);
  EXPECT_FALSE(Facade()->IsRewardedVideoAvailable());
  eng.Frames(1, kDt);
  EXPECT_EQ(notified, Strings{"onRewardedVideoAdShown"});
  // One frame before and 18 here make 19, and 19 x 0.25 = 4.75 s. The next frame reaches 5 s,
  // which completes the video and sends both completion notifications in the same frame.
  eng.Frames(18, kDt);  // 4.75 s after the show
  EXPECT_EQ(AdSdk::Rewarded(1), RewardedState::Showing);
  eng.Frames(1, kDt);
  EXPECT_EQ(AdSdk::Rewarded(1), RewardedState::Completed);
  EXPECT_EQ(notified, (Strings{"onRewardedVideoAdShown", "onRewardedVideoAdCompleted",
                               "onRewardedVideoCompleted"}));
  EXPECT_EQ(eng.log().Count("Native Callabcks onRewardedVideoAdCompleted"), 1);
  EXPECT_EQ(eng.log().Count("onRewardedVideoCompleted"), 1);
  EXPECT_TRUE(eng.log().Errors().empty()) << ::testing::PrintToString(eng.log().Errors());
  // Another video has to be loaded first.
  EXPECT_FALSE(Facade()->IsRewardedVideoAvailable());
}

// Runs all four flag combinations. Each pass loads the scene anew, so a button enabled in one pass
// cannot make the next one succeed.
TEST_F(Rewarded, CompletionReArmsOnlyTheButtonsWhosePanelsAreOpen) {
  struct Case {
    bool exchange, freeTurn;
  };
  for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "exchange " << c.exchange << " free turn " << c.freeTurn);
    StartedAndLoaded();
    // These flags are static and outlive the scene, so both are set on each pass, before the
    // completion handler reads them.
    ironvale::ExchangeCoins::IsExchangeCoins = c.exchange;
    ironvale::GetFreeTurn::IsGetFreeTurn = c.freeTurn;
    Facade()->ShowRewardedVideo();
    // 21 frames are 5.25 s, one frame past the end of the video.
    eng.Frames(21, kDt);
    ASSERT_EQ(AdSdk::Rewarded(1), RewardedState::Completed);
    EXPECT_EQ(Interactable(Obj("ExchangeButton")), c.exchange);
    EXPECT_EQ(Interactable(Obj("FreeTurnButton")), c.freeTurn);
    EXPECT_EQ(
        eng.log().Has("Native Callabcks onRewardedVideoAdCompleted ExchnageCoinsButton Active"),
        c.exchange);
    EXPECT_EQ(eng.log().Has("Native Callabcks onRewardedVideoAdCompleted FreeTurnButton Active"),
              c.freeTurn);
  }
}

// Both flags are set, so both rewards are attempted. The failure on the missing exchange button
// must not end the handler before it reaches the free turn button.
TEST_F(Rewarded, AMissingButtonCostsOneErrorLineAndNotTheOtherReward) {
  StartedAndLoaded();
  engine::DestroyImmediate(Obj("ExchangeButton"));
  ironvale::ExchangeCoins::IsExchangeCoins = true;
  ironvale::GetFreeTurn::IsGetFreeTurn = true;
  Facade()->ShowRewardedVideo();
  eng.Frames(21, kDt);
  EXPECT_EQ(eng.log().Errors().size(), 1u);
  EXPECT_TRUE(Interactable(Obj("FreeTurnButton")));
}

TEST_F(Rewarded, ShowingWithoutAReadyVideoIsRefusedQuietly) {
  Started(ads_test::kRewarded);
  Facade()->ShowRewardedVideo();  // still loading
  EXPECT_EQ(calls, Strings{"showRewarded 1"});
  EXPECT_EQ(AdSdk::Rewarded(1), RewardedState::Loading);
  // 30 frames are 7.5 s, longer than the load (1 s) and a whole video (5 s) together. Had the
  // early request been kept for later, its notifications would have arrived by now; instead the
  // loaded video is still unused.
  eng.Frames(30, kDt);
  EXPECT_TRUE(notified.empty());
  EXPECT_EQ(AdSdk::Rewarded(1), RewardedState::Available);
}

// Ads run on the real clock: a frozen game (time scale 0) still gets its reward.
TEST_F(Rewarded, TheVideoPlaysWhileTheGameIsFrozen) {
  StartedAndLoaded();
  engine::Time::SetTimeScale(0);
  Facade()->ShowRewardedVideo();
  eng.Frames(21, kDt);
  EXPECT_EQ(AdSdk::Rewarded(1), RewardedState::Completed);
  EXPECT_EQ(notified.back(), "onRewardedVideoCompleted");
}

// The notifications go to the object the SDK was set up with; once that scene is
// gone, and before the next facade sets the SDK up, they are dropped.
TEST_F(Rewarded, NotificationsAfterTheFacadesSceneIsGoneAreDropped) {
  StartedAndLoaded();
  Facade()->ShowRewardedVideo();
  eng.Frames(1, kDt);
  // Load, not Started, so the records and the log are kept. The SDK's state outlives the scene and
  // the video still runs to its end; only the delivery is dropped, which is logged without an
  // error.
  Load(ads_test::kEmpty);
  eng.Frames(21, kDt);
  EXPECT_EQ(AdSdk::Rewarded(1), RewardedState::Completed);
  EXPECT_EQ(
      eng.log().Count("Ads SDK: onRewardedVideoAdCompleted not delivered, its object is gone"), 1);
  EXPECT_TRUE(eng.log().Errors().empty());
}

// ---- the mini-games' cover ----

engine::Canvas* CanvasOf(engine::GameObject* go) { return go->GetComponent<engine::Canvas>(); }

// The cover has two waits. After 9 frames (2.25 s) nothing is shown, the 10th (2.5 s) asks for the
// interstitial, and the 12th (3 s) takes the cover down. The sorting order goes from -1 to 100 and
// back, together with the Cover object.
TEST_F(AdsScene, MiniGamesCoverGoesUpForTheInterstitialAndComesDownAfter) {
  Started(ads_test::kMiniGames, kDt);
  engine::GameObject* mini = Obj("MiniGames");
  EXPECT_EQ(CanvasOf(mini)->sortingOrder, -1);
  EXPECT_FALSE(Obj("Cover")->activeSelf());

  ASSERT_TRUE(
      engine::CallOperation(*mini->GetComponent<ironvale::MiniGamesAds>(), "ShowInterstitial"));
  EXPECT_EQ(CanvasOf(mini)->sortingOrder, 100);
  EXPECT_TRUE(Obj("Cover")->activeSelf());
  eng.Frames(9, kDt);  // 2.25 s of game time
  EXPECT_TRUE(calls.empty());
  eng.Frames(1, kDt);
  EXPECT_EQ(calls, Strings{"showInterstitial 2"});
  EXPECT_EQ(CanvasOf(mini)->sortingOrder, 100);
  EXPECT_TRUE(Obj("Cover")->activeSelf());
  eng.Frames(1, kDt);
  EXPECT_TRUE(Obj("Cover")->activeSelf());
  eng.Frames(1, kDt);
  EXPECT_EQ(CanvasOf(mini)->sortingOrder, -1);
  EXPECT_FALSE(Obj("Cover")->activeSelf());
  EXPECT_TRUE(eng.log().Errors().empty()) << ::testing::PrintToString(eng.log().Errors());
}

TEST_F(AdsScene, MiniGamesCoverWaitsInGameTime) {
  Started(ads_test::kMiniGames, kDt);
  Obj("MiniGames")->GetComponent<ironvale::MiniGamesAds>()->ShowInterstitial();
  engine::Time::SetTimeScale(0);
  // 40 frames would be 10 s of real time, yet neither wait moves on while the time scale is 0. The
  // rewarded video, by contrast, plays on when frozen.
  eng.Frames(40, kDt);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(Obj("Cover")->activeSelf());
}

// The missing facade costs one error when the interstitial is due, but the second wait must still
// run. After 12 frames, the usual 3 s, the cover is down, so the player is not left behind it.
TEST_F(AdsScene, MiniGamesCoverComesDownEvenWithoutAFacade) {
  Started(ads_test::kNoFacade, kDt);
  engine::GameObject* mini = Obj("MiniGames");
  mini->GetComponent<ironvale::MiniGamesAds>()->ShowInterstitial();
  eng.Frames(12, kDt);
  EXPECT_EQ(eng.log().Errors().size(), 1u);
  EXPECT_EQ(CanvasOf(mini)->sortingOrder, -1);
  EXPECT_FALSE(Obj("Cover")->activeSelf());
}

}  // namespace

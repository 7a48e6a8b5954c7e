/*
 * Drives the ad SDK directly, mostly in an empty scene where no facade adds calls of its own. The
 * tests act through AdSdk's static functions and read the shared state back through Sdk(), so they
 * pin down what is replaced, kept or dropped when ads overlap. Durations are counted in
 * quarter-second frames. The last two tests use the selection scene, because they need a facade to
 * notify and to look up.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/sdk/AdSdk.h"
#include "tests/monetization/AdsTestFixture.h"

using ads_test::AdsScene;
using ads_test::Strings;
using engine::sdk::AdSdk;
using engine::sdk::RewardedState;

namespace {

constexpr double kDt = 0.25;

TEST_F(AdsScene, EveryCallIsTracedWithItsPlacementField) {
  Started(ads_test::kEmpty);
  nlohmann::ordered_json last;
  // Takes the place of the fixture's sink, so calls stays empty here and last holds the newest
  // record.
  eng->SetTraceSink([&](const nlohmann::ordered_json& j) { last = j; });
  AdSdk::ShowBanner(3);
  EXPECT_EQ(last["kind"], "ads");
  EXPECT_EQ(last["call"], "showBanner");
  EXPECT_EQ(last["placement"], 3);
  AdSdk::HideBanner();
  EXPECT_EQ(last["call"], "hideBanner");
  // No placement is needed to hide, as there is at most one banner. The fixture's sink relies on
  // the absent field to write a bare "hideBanner".
  EXPECT_FALSE(last.contains("placement"));
}

// The second ShowBanner replaces the first without a HideBanner in between.
TEST_F(AdsScene, OneBannerAtATime) {
  Started(ads_test::kEmpty);
  AdSdk::ShowBanner(3);
  AdSdk::ShowBanner(1);
  ASSERT_TRUE(Sdk().bannerPlacement);
  EXPECT_EQ(*Sdk().bannerPlacement, 1);
  AdSdk::HideBanner();
  EXPECT_FALSE(Sdk().bannerPlacement);
}

TEST_F(AdsScene, InterstitialClosesBySelfOnTheRealClockOrWhenDismissed) {
  Started(ads_test::kEmpty, kDt);
  engine::Time::SetTimeScale(0);
  AdSdk::ShowInterstitial(2);
  EXPECT_TRUE(Sdk().interstitialShowing);
  // 11 frames are 2.75 s and the 12th reaches 3 s, when the ad closes although the game is frozen.
  eng.Frames(11, kDt);
  EXPECT_TRUE(Sdk().interstitialShowing);
  eng.Frames(1, kDt);
  EXPECT_FALSE(Sdk().interstitialShowing);

  AdSdk::ShowInterstitial(2);
  AdSdk::DismissInterstitial();
  EXPECT_FALSE(Sdk().interstitialShowing);
  // A second one restarts the clock.
  AdSdk::ShowInterstitial(2);
  // 6 + 6 frames are 3 s since the first ad but only 1.5 s since the second. Without a restarted
  // clock the second one would be closed by now.
  eng.Frames(6, kDt);
  AdSdk::ShowInterstitial(3);
  eng.Frames(6, kDt);
  EXPECT_TRUE(Sdk().interstitialShowing);
  EXPECT_EQ(Sdk().interstitialPlacement, 3);
}

TEST_F(AdsScene, IconsAreKeptPerObjectAndForgottenWithIt) {
  Started(ads_test::kEmpty);
  auto* a = engine::GameObject::Create("IconA");
  auto* b = engine::GameObject::Create("IconB");
  AdSdk::ShowIcon(a, 3);
  // Showing an icon again on the same object updates its entry: three calls leave two entries, and
  // the first now has placement 4.
  AdSdk::ShowIcon(a, 4);
  AdSdk::ShowIcon(b, 3);
  ASSERT_EQ(Sdk().icons.size(), 2u);
  EXPECT_EQ(Sdk().icons[0].placement, 4);
  AdSdk::DestroyIcon(b, 3);
  ASSERT_EQ(Sdk().icons.size(), 1u);
  // No DestroyIcon is called for this one; the entry has to vanish with its object.
  engine::DestroyImmediate(a);
  EXPECT_TRUE(Sdk().icons.empty());
}

// Had the second request restarted the load, the video would be ready at 1.5 s instead of at 1 s.
TEST_F(AdsScene, RewardedVideosArePerPlacementAndALoadInFlightIsNotRestarted) {
  Started(ads_test::kEmpty, kDt);
  AdSdk::LoadRewarded(0);
  eng.Frames(2, kDt);
  AdSdk::LoadRewarded(0);  // half way: the first load still finishes on time
  eng.Frames(2, kDt);
  EXPECT_EQ(AdSdk::Rewarded(0), RewardedState::Available);
  EXPECT_EQ(AdSdk::Rewarded(1), RewardedState::Idle);
  AdSdk::LoadRewarded(0);  // ready already: stays ready
  EXPECT_EQ(AdSdk::Rewarded(0), RewardedState::Available);
  // Only one video on screen at a time.
  AdSdk::LoadRewarded(1);
  eng.Frames(4, kDt);
  AdSdk::ShowRewarded(0);
  // Placement 1 is loaded too, but the request is dropped while placement 0 plays, and its video
  // stays available for later.
  AdSdk::ShowRewarded(1);
  EXPECT_EQ(AdSdk::Rewarded(0), RewardedState::Showing);
  EXPECT_EQ(AdSdk::Rewarded(1), RewardedState::Available);
  EXPECT_EQ(Sdk().rewardedShowingPlacement, 0);
}

TEST_F(AdsScene, PlaceholderLabelsNameEveryAdOnScreen) {
  Started(ads_test::kEmpty);
  auto* icon = engine::GameObject::Create("IconSpot");
  auto* panel = engine::GameObject::Create("NativeSpot");
  EXPECT_TRUE(AdSdk::PlaceholderLabels().empty());
  AdSdk::ShowBanner(3);
  AdSdk::ShowNative(panel, 3);
  AdSdk::ShowIcon(icon, 7);
  AdSdk::ShowInterstitial(3);
  // The wording matters beyond display: the ad slot test finds an icon's object by the " over "
  // and name at the end of its label.
  EXPECT_EQ(
      AdSdk::PlaceholderLabels(),
      (Strings{"TEST AD banner placement 3", "TEST AD native placement 3 in NativeSpot",
               "TEST AD icon placement 7 over IconSpot", "TEST AD interstitial placement 3"}));
}

TEST_F(AdsScene, NotificationsReachEveryComponentWithThatOperationOnTheObject) {
  Started(ads_test::kSelection);
  // Something on the facade's object without the handler: nothing for it, no error.
  engine::GameObject* ads = Obj("Ads");
  // The facade's handler still has to run exactly once with this second component beside it.
  ads->AddComponent("Image");
  Clear();
  AdSdk::ShowInterstitial(3);
  eng.Frames(1);
  EXPECT_EQ(notified, Strings{"onInterstitialAdShown"});
  EXPECT_EQ(eng.log().Count("Native Callabcks onInterstitialAdShown"), 1);
  EXPECT_TRUE(eng.log().Errors().empty());

  // An object with no handler at all is told so in one error line.
  AdSdk::Initialize(false, engine::GameObject::Create("Deaf"));
  eng.Frames(1);
  ASSERT_EQ(eng.log().Errors().size(), 1u);
  EXPECT_EQ(eng.log().Errors()[0], "Ads SDK: Deaf has no handler for onAdsInitialization");
}

// Scenarios reach this state by registered names, so those texts are part of the contract. The one
// icon comes from the scene itself, shown as it loads, and the facade is given by its object's
// name.
TEST_F(AdsScene, ScenarioViewsOfTheSdkState) {
  Started(ads_test::kSelection);
  auto& r = engine::Registry::Get();
  AdSdk::ShowBanner(3);
  EXPECT_EQ(r.FindStatic("AdSdk.bannerPlacement")->get(), 3);
  EXPECT_EQ(r.FindStatic("AdSdk.iconCount")->get(), 1);
  EXPECT_EQ(r.FindStatic("OrvellaAds._instance")->get(), "Ads");
  AdSdk::ShowInterstitial(3);
  // Picks the form of the operation that takes no arguments and calls it with an empty list.
  r.FindStaticOp("AdSdk.DismissInterstitial")->byArity.at(0)({});
  EXPECT_EQ(r.FindStatic("AdSdk.interstitialShowing")->get(), false);
}

}  // namespace

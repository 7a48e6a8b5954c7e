/*
 * Switches objects on and off in small ad scenes and checks which SDK calls come out, and in what
 * order. A test starts a scene through the fixture, changes an object with SetActive or
 * DestroyImmediate, and compares the recorded call strings, the SDK state and the log with what it
 * expects. The call record keeps growing within a scene, so a test that looks at the closing step
 * clears it after the opening step. Calls are sent during the change itself, which is why the
 * checks can follow without running a frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "monetization/BackToMainMenuAd.h"
#include "monetization/OrvellaAds.h"
#include "monetization/PanelAds.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/sdk/AdSdk.h"
#include "tests/monetization/AdsTestFixture.h"

using ads_test::AdsScene;
using ads_test::Strings;
using ironvale::BannerPostion;

namespace {

// Compares object identity, not the placement number, so an icon drawn for another object does not
// count as a match.
bool HasIcon(const engine::sdk::AdSdkState& s, engine::GameObject* go) {
  for (auto& i : s.icons)
    if (i.object.get() == go) return true;
  return false;
}

TEST_F(AdsScene, PanelOpeningSwapsIconAndSmallBannerForBigBannerAndInterstitial) {
  struct Case {
    BannerPostion position;
    const char* banner;
  };
  // The big banner's number follows the panel's position field, 0 for TopRight and 1 for TopLeft,
  // while the icon and the interstitial keep the scene's 3.
  for (Case c : {Case{BannerPostion::TopRight, "showBanner 0"},
                 Case{BannerPostion::TopLeft, "showBanner 1"}}) {
    Started(ads_test::kSelection);
    engine::GameObject* dialog = Obj("Dialog");
    // The position has to be set before SetActive, because activation sends the banner call at
    // once.
    dialog->GetComponent<ironvale::PanelAds>()->BigBannerPostion = c.position;
    dialog->SetActive(true);
    EXPECT_EQ(calls, (Strings{"destroyIcon 3", "hideBanner", c.banner, "showInterstitial 3"}));
    EXPECT_FALSE(HasIcon(Sdk(), Obj("AdIcon")));
    EXPECT_TRUE(Sdk().interstitialShowing);
    EXPECT_TRUE(eng.log().Errors().empty()) << ::testing::PrintToString(eng.log().Errors());
  }
}

TEST_F(AdsScene, ClosingAPanelRestoresTheSmallBannerAndTheIcon) {
  Started(ads_test::kSelection);
  Obj("Dialog")->SetActive(true);
  Clear();
  Obj("Dialog")->SetActive(false);
  // The big banner goes first, then the small one returns at placement 3, and the icon comes back
  // last.
  EXPECT_EQ(calls, (Strings{"hideBanner", "showBanner 3", "showIcon 3"}));
  ASSERT_TRUE(Sdk().bannerPlacement);
  EXPECT_EQ(*Sdk().bannerPlacement, 3);
  EXPECT_TRUE(HasIcon(Sdk(), Obj("AdIcon")));
  EXPECT_TRUE(eng.log().Has("PanelAds OnDisable"));
}

TEST_F(AdsScene, APanelInASceneWithANativeAdShowsOnlyTheInterstitial) {
  Started(ads_test::kNative);
  ASSERT_TRUE(Sdk().nativeShowing);
  Obj("Dialog")->SetActive(true);
  EXPECT_EQ(calls, Strings{"showInterstitial 0"});
  EXPECT_FALSE(Sdk().bannerPlacement);
}

TEST_F(AdsScene, ADestroyedPanelLeavesTheIconHidden) {
  Started(ads_test::kSelection);
  Obj("Dialog")->SetActive(true);
  Clear();
  engine::DestroyImmediate(Obj("Dialog"));
  // Becoming inactive brings the icon back, being destroyed takes it away again.
  EXPECT_EQ(calls, (Strings{"hideBanner", "showBanner 3", "showIcon 3", "destroyIcon 3"}));
  EXPECT_FALSE(HasIcon(Sdk(), Obj("AdIcon")));
  EXPECT_TRUE(eng.log().Has("PanelAds OnDestroy"));
}

TEST_F(AdsScene, LoadingPanelShowsItsBigBannerHidesTheIconAndTakesTheBannerAlong) {
  Started(ads_test::kSelection);
  Obj("Loading")->SetActive(true);
  EXPECT_EQ(calls, (Strings{"hideBanner", "showBanner 1", "destroyIcon 3"}));
  Clear();
  Obj("Loading")->SetActive(false);
  // Hiding the panel sends nothing, so its big banner stays up until the object is destroyed.
  EXPECT_TRUE(calls.empty());
  engine::DestroyImmediate(Obj("Loading"));
  EXPECT_EQ(calls, Strings{"hideBanner"});
  EXPECT_FALSE(Sdk().bannerPlacement);
}

TEST_F(AdsScene, ScreenTriggersAskForTheirAdsInOrder) {
  // shown holds the calls of SetActive(true) and hidden those of SetActive(false); an empty hidden
  // list demands that switching off sends nothing.
  struct Case {
    const char* object;
    Strings shown;
    Strings hidden;
  };
  const Case cases[] = {
      {"BackScreen", {"showInterstitial 3", "hideBanner", "showBanner 3"}, {}},
      {"SelectScreen", {"showInterstitial 3", "hideBanner", "showBanner 3"}, {}},
      {"SmartScreen", {"hideBanner", "showBanner 3"}, {}},
      {"Privacy", {"hideBanner", "destroyIcon 3"}, {"hideBanner", "showBanner 3", "showIcon 3"}},
      // Its own placement, whatever the scene.
      {"MoreIcon", {"showIcon 9"}, {"destroyIcon 9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // A fresh start per row keeps the banner and icon left by the previous row out of the next
    // one.
    Started(ads_test::kSelection);
    Obj(c.object)->SetActive(true);
    EXPECT_EQ(calls, c.shown);
    calls.clear();
    Obj(c.object)->SetActive(false);
    EXPECT_EQ(calls, c.hidden);
    EXPECT_TRUE(eng.log().Errors().empty()) << ::testing::PrintToString(eng.log().Errors());
  }
}

TEST_F(AdsScene, BackToMainMenuSetsIsBack) {
  Started(ads_test::kSelection);
  // The flag is static and outlives a scene, so checking it first shows that BackScreen is what
  // sets it.
  EXPECT_FALSE(ironvale::BackToMainMenuAd::isBack);
  Obj("BackScreen")->SetActive(true);
  EXPECT_TRUE(ironvale::BackToMainMenuAd::isBack);
}

TEST_F(AdsScene, MoreAppsIconLeavesTheFacadesSceneIndexAlone) {
  Started(ads_test::kSelection);
  // 42 differs from the icon's own placement 9, so a component that wrote its placement into the
  // facade would be caught here.
  Facade()->SceneIndex = 42;
  Obj("MoreIcon")->SetActive(true);
  Obj("MoreIcon")->SetActive(false);
  EXPECT_EQ(Facade()->SceneIndex, 42);
  EXPECT_TRUE(eng.log().Has("MoreAppsAdIcon MoreAppsShowAdIcon"));
  EXPECT_TRUE(eng.log().Has("MoreAppsAdIcon MoreAppsHideAdIcon"));
}

// The icon, native and more-apps components check for a facade; the others cost
// one error line each and nothing else.
TEST_F(AdsScene, WithoutAFacadeCheckingTriggersDoNothingAndOthersLogOneError) {
  Load(ads_test::kNoFacade);
  eng.Frames(2);
  EXPECT_TRUE(calls.empty()) << ::testing::PrintToString(calls);
  Clear();
  Obj("AdIcon")->SetActive(false);
  Obj("NativePanel")->SetActive(false);
  Obj("MoreIcon")->SetActive(false);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(eng.log().Errors().empty());

  Obj("SmartScreen")->SetActive(true);
  ASSERT_EQ(eng.log().Errors().size(), 1u);
  EXPECT_NE(eng.log().Errors()[0].find("ShowSmartBanner.OnEnable failed"), std::string::npos)
      << eng.log().Errors()[0];
  eng.Frames(1);
  EXPECT_TRUE(calls.empty());
}

// A scene change disables then destroys everything; the triggers then leave the
// half-gone facade alone, and the next scene's facade sets the banners up again.
// Only the loading panel's big banner goes with its panel, whatever the next
// scene holds (a level scene has no facade to hide it).
TEST_F(AdsScene, UnloadingASceneSendsNoTriggerCallsButTheLoadingBannerGoes) {
  Started(ads_test::kSelection);
  Obj("Dialog")->SetActive(true);
  Obj("Loading")->SetActive(true);
  Obj("Privacy")->SetActive(true);
  Obj("MoreIcon")->SetActive(true);
  Clear();
  Load(ads_test::kEmpty);
  // Run as ordinary deactivations, Dialog and Privacy would each add showBanner 3 and showIcon 3,
  // and MoreIcon would add destroyIcon 9; the single hideBanner is the loading panel's.
  EXPECT_EQ(calls, Strings{"hideBanner"});
  EXPECT_TRUE(eng.log().Errors().empty()) << ::testing::PrintToString(eng.log().Errors());
  eng.Frames(3);
  EXPECT_TRUE(eng.log().Errors().empty()) << ::testing::PrintToString(eng.log().Errors());
  // The SDK keeps its state; the icon object it drew over is gone with its scene.
  EXPECT_TRUE(Sdk().icons.empty());
}

TEST_F(AdsScene, NativePanelShowsAndHidesTheNativeAd) {
  // Load is used instead of Started so that the showNative call made during loading is still in
  // the record.
  Load(ads_test::kNative);
  EXPECT_EQ(calls, Strings{"showNative 0"});
  EXPECT_TRUE(eng.log().Has("OrvellaNativeAd ShowNativeAd"));
  eng.Frames(2);
  Clear();
  Obj("NativePanel")->SetActive(false);
  EXPECT_EQ(calls, Strings{"hideNative 0"});
  EXPECT_FALSE(Sdk().nativeShowing);
  EXPECT_TRUE(eng.log().Has("OrvellaNativeAd HideNativeAd"));
}

}  // namespace

/*
 * Checks how OrvellaAds turns its operations into log lines and ad SDK calls, and how the one
 * facade in charge is found, replaced and lost. The fixture's trace sink writes SDK records as
 * short texts into calls, notified and links, and comparing whole lists makes an extra or
 * reordered call fail too. Started loads a scene, runs two frames and clears the records; Load
 * alone keeps them for tests about the start itself. The last test does without the fixture
 * because it needs a moment with no engine running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "monetization/OrvellaAds.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/sdk/AdSdk.h"
#include "tests/monetization/AdsTestFixture.h"
#include "tests/support/TestEngine.h"

using ads_test::AdsScene;
using ads_test::Strings;
using ironvale::OrvellaAds;

namespace {

// One table row: an operation and all it may leave behind. The name also becomes the test's name
// suffix, so it must be unique and hold only letters, digits and underscores.
struct OpCase {
  const char* name;
  std::function<void(OrvellaAds&, engine::GameObject*)> run;
  Strings log;     // developer lines, exactly
  Strings calls;   // SDK calls with their placements
  bool refreshes;  // SceneIndex becomes the build index
};

// AdsScene already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FacadeOps : public AdsScene, public ::testing::WithParamInterface<OpCase> {};

// In build index 3: the scene's own placement is 3, the big banners keep 1 and 0.
TEST_P(FacadeOps, LogsItsNameAndCallsTheSdkAtItsPlacement) {
  const OpCase& c = GetParam();
  Started(ads_test::kSelection);
  OrvellaAds* ads = Facade();
  ads->SceneIndex = 42;  // shows whether the operation refreshed it
  c.run(*ads, Obj("AdIcon"));
  EXPECT_EQ(Lines(), c.log);
  // The order counts: the banner rows expect hideBanner before showBanner, so the old banner is
  // taken down before the next goes up.
  EXPECT_EQ(calls, c.calls);
  EXPECT_EQ(ads->SceneIndex, c.refreshes ? 3 : 42);
}

using A = OrvellaAds;
using G = engine::GameObject*;

// Rows that refresh SceneIndex and carry a placement expect 3, the build index just read. Rows
// that do not refresh use a fixed placement (1 or 0), the caller's own (7) or none, and must leave
// the 42 alone. GetSceneIndex refreshes without a log line or an SDK call.
INSTANTIATE_TEST_SUITE_P(
    Table, FacadeOps,
    ::testing::Values(
        OpCase{"ShowSmartBanner",
               [](A& a, G) { a.ShowSmartBanner(); },
               {"ShowSmartBanner"},
               {"hideBanner", "showBanner 3"},
               true},
        OpCase{"ShowBigBannerTopLeft",
               [](A& a, G) { a.ShowBigBannerTopLeft(); },
               {"ShowBigBannerTopLeft"},
               {"hideBanner", "showBanner 1"},
               false},
        OpCase{"ShowBigBannerTopRight",
               [](A& a, G) { a.ShowBigBannerTopRight(); },
               {"ShowBigBannerTopRight"},
               {"hideBanner", "showBanner 0"},
               false},
        OpCase{
            "HideBanner", [](A& a, G) { a.HideBanner(); }, {"HideBanner"}, {"hideBanner"}, false},
        OpCase{"ShowInterstitial",
               [](A& a, G) { a.ShowInterstitial(); },
               {"ShowInterstitial"},
               {"showInterstitial 3"},
               true},
        OpCase{"ShowNativeAd",
               [](A& a, G g) { a.ShowNativeAd(g); },
               {"ShowNativeAd"},
               {"showNative 3"},
               true},
        OpCase{"HideNativeAd",
               [](A& a, G) { a.HideNativeAd(); },
               {"HideNativeAd"},
               {"hideNative 3"},
               true},
        OpCase{
            "ShowAdIcon", [](A& a, G g) { a.ShowAdIcon(g); }, {"ShowAdIcon"}, {"showIcon 3"}, true},
        OpCase{"HideAdIcon",
               [](A& a, G g) { a.HideAdIcon(g); },
               {"HideAdIcon"},
               {"destroyIcon 3"},
               true},
        OpCase{"MoreAppsShowAdIcon",
               [](A& a, G g) { a.MoreAppsShowAdIcon(g, 7); },
               {"MoreAppsShowAdIcon"},
               {"showIcon 7"},
               false},
        OpCase{"MoreAppsHideAdIcon",
               [](A& a, G g) { a.MoreAppsHideAdIcon(g, 7); },
               {"MoreAppsHideAdIcon"},
               {"destroyIcon 7"},
               false},
        OpCase{"ShowRewardedVideo",
               [](A& a, G) { a.ShowRewardedVideo(); },
               {"ShowRewardedVideo"},
               {"showRewarded 3"},
               true},
        OpCase{"LoadRewardedVideo",
               [](A& a, G) { a.LoadRewardedVideo(); },
               {"LoadRewardedVideo"},
               {"loadRewarded 3"},
               true},
        OpCase{"IsRewardedVideoAvailable",
               [](A& a, G) { (void)a.IsRewardedVideoAvailable(); },
               {"IsRewardedVideoAvailable"},
               {"isRewardedAvailable 3"},
               true},
        OpCase{"RateUs", [](A& a, G) { a.RateUs(); }, {"RateUs"}, {"rateUs"}, false},
        OpCase{"MoreApps", [](A& a, G) { a.MoreApps(); }, {"MoreApps"}, {"moreApps"}, false},
        OpCase{"GetSceneIndex", [](A& a, G) { a.GetSceneIndex(); }, {}, {}, true}),
    [](const ::testing::TestParamInfo<OpCase>& i) { return std::string(i.param.name); });

// Goes frame by frame, so it uses Load; Started would run both frames and clear the records.
// Loading alone already shows the icon, the first frame runs the facade's start, and the second
// brings the SDK's answer.
TEST_F(AdsScene, StartInitialisesTheSdkWithTheConsentFlagAndHearsBackByName) {
  Load(ads_test::kSelection);
  EXPECT_EQ(calls, Strings{"showIcon 3"});  // the icon object comes after the facade
  calls.clear();
  eng.Frames(1);
  EXPECT_EQ(calls, (Strings{"initialize", "loadRewarded 3", "hideBanner"}));
  EXPECT_TRUE(eng.log().Has("OrvellaAds: initialising the ad SDK"));
  EXPECT_EQ(Facade()->SceneIndex, 3);
  EXPECT_TRUE(Sdk().initialized);
  EXPECT_TRUE(Sdk().consent);  // the scene's editor setting
  EXPECT_EQ(Sdk().listener.get(), Obj("Ads"));
  // The answer does not come from inside the initialize call; code that needs it has to wait for a
  // later frame.
  EXPECT_TRUE(notified.empty());

  eng.Frames(1);
  EXPECT_EQ(notified, Strings{"onAdsInitialization"});
  EXPECT_TRUE(eng.log().Has("Native Callabcks onAdsInitialization"));
  EXPECT_TRUE(eng.log().Errors().empty()) << ::testing::PrintToString(eng.log().Errors());
}

// The SDK reaches these handlers by their names as text, so renaming one breaks the link without a
// compile error. The log text is compared letter for letter, with the spelling "Callabcks"
// included.
TEST_F(AdsScene, EveryNotificationHandlerLogsItsOwnName) {
  Started(ads_test::kSelection);
  const Strings names = {"onAdsInitialization",
                         "onInterstitialAdShown",
                         "onInterstitialAdClicked",
                         "onVideoAdShown",
                         "onVideoAdClicked",
                         "onRewardedVideoAdShown",
                         "onRewardedVideoAdCompleted",
                         "onRewardedVideoAdClick",
                         "onPopupAdShown",
                         "onNativeAdLoaded",
                         "onNativeAdFailedToLoad"};
  for (const std::string& n : names) {
    // Cleared on each pass so that exactly one line is expected. onRewardedVideoAdCompleted logs
    // more when a reward panel's flag is set, so this also relies on those flags being false, as
    // the fixture's TearDown leaves them.
    eng.log().Clear();
    ASSERT_TRUE(engine::CallOperation(*Facade(), n)) << n;
    EXPECT_EQ(Lines(), Strings{"Native Callabcks " + n});
  }
  // Differs from onRewardedVideoAdCompleted above by the missing "Ad", and logs its bare name
  // without the prefix, hence the separate check.
  eng.log().Clear();
  ASSERT_TRUE(engine::CallOperation(*Facade(), "onRewardedVideoCompleted"));
  EXPECT_EQ(Lines(), Strings{"onRewardedVideoCompleted"});
}

// Both facades exist right after the load; within two frames the second one's whole object is
// gone, not just its component. Anything else placed on that object goes with it.
TEST_F(AdsScene, ASecondFacadeDestroysItsOwnObjectAndTheFirstStaysInCharge) {
  Load(ads_test::kTwoFacades);
  engine::GameObject* first = Obj("Ads");
  eng.Frames(2);
  EXPECT_EQ(engine::GameObject::Find("Ads2"), nullptr);
  EXPECT_EQ(OrvellaAds::Instance().get(), first->GetComponent<OrvellaAds>());
  // Only the first set the SDK up, so the notifications go to it.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "initialize"), 1);
  EXPECT_EQ(Sdk().listener.get(), first);
  // The consent flag comes from the surviving facade's scene setting: false here, true in the
  // selection scene.
  EXPECT_FALSE(Sdk().consent);
  EXPECT_EQ(notified, Strings{"onAdsInitialization"});
  EXPECT_EQ(eng.log().Count("Native Callabcks onAdsInitialization"), 1);
}

// The recorded instance must not outlive its scene. After each load Instance has to give the new
// scene's component, and an empty reference when that scene has none.
TEST_F(AdsScene, InstanceFollowsTheSceneChange) {
  Started(ads_test::kSelection);
  OrvellaAds* first = OrvellaAds::Instance().get();
  ASSERT_EQ(first, Facade());
  Started(ads_test::kNative);
  OrvellaAds* second = OrvellaAds::Instance().get();
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(second, Facade());
  EXPECT_EQ(Sdk().listener.get(), Obj("Ads"));
  Started(ads_test::kEmpty);
  EXPECT_FALSE(OrvellaAds::Instance());
}

// The first lookup finds nothing, and that miss must not be remembered: the component added next
// is found at once, with no frame run in between. Destroying its object empties the lookup just as
// promptly.
TEST_F(AdsScene, AFacadeAddedInCodeIsFoundAndRecorded) {
  Started(ads_test::kEmpty);
  EXPECT_FALSE(OrvellaAds::Instance());
  auto* ads = engine::GameObject::Create("Late")->AddComponent<OrvellaAds>();
  EXPECT_EQ(OrvellaAds::Instance().get(), ads);
  engine::DestroyImmediate(ads->gameObject());
  EXPECT_FALSE(OrvellaAds::Instance());
}

// The facade passes on whatever link is configured, and the opener decides by the kind of link.
// The trace's opened flag becomes the word "opened" or "refused" in links.
TEST_F(AdsScene, RateUsAndMoreAppsOpenTheConfiguredLinksThroughTheSafeOpener) {
  Started(ads_test::kSelection);
  Facade()->RateUs();
  Facade()->MoreApps();
  const auto& cfg = engine::sdk::AdSdk::Config();
  EXPECT_EQ(links, (Strings{"opened " + cfg.rateUsLink, "opened " + cfg.moreAppsLink}));

  // A configured link of any other kind is refused by the opener.
  engine::sdk::AdSdkConfig bad = cfg;
  // Starts from a copy of the current settings, so the fields not set here keep their values. Both
  // addresses are refused for their scheme, and each refusal costs one error line, two in all.
  bad.rateUsLink = "file:///etc/passwd";
  bad.moreAppsLink = "market://details?id=x";
  engine::sdk::AdSdk::SetConfig(bad);
  links.clear();
  eng.log().Clear();
  Facade()->RateUs();
  Facade()->MoreApps();
  EXPECT_EQ(links, (Strings{"refused file:///etc/passwd", "refused market://details?id=x"}));
  EXPECT_EQ(eng.log().Errors().size(), 2u);
}

// Without a running engine the lookup fails: the failure is logged and a detached
// facade answers, harmlessly; it is not kept once an engine runs.
TEST(AdsInstance, AFailedLookupLogsAndAnswersWithADetachedFacade) {
  ASSERT_EQ(engine::Engine::CurrentOrNull(), nullptr);
  engine::LogCapture log;
  engine::Ref<OrvellaAds> detached = OrvellaAds::Instance();
  ASSERT_TRUE(detached);
  EXPECT_EQ(detached->gameObject(), nullptr);
  EXPECT_TRUE(log.Has("no engine is running")) << ::testing::PrintToString(log.Texts());
  // With no scene to take a build index from, ShowSmartBanner, which normally refreshes
  // SceneIndex, has to leave the 5 in place.
  detached->SceneIndex = 5;
  detached->ShowSmartBanner();
  detached->ShowRewardedVideo();
  EXPECT_FALSE(detached->IsRewardedVideoAvailable());
  EXPECT_EQ(detached->SceneIndex, 5);
  // The failed lookup is logged, but not as an error.
  EXPECT_TRUE(log.Errors().empty());

  // The detached facade is still held here, yet the lookup has to prefer the real component as
  // soon as an engine runs.
  testing_support::TestEngine eng;
  auto* real = engine::GameObject::Create("Ads")->AddComponent<OrvellaAds>();
  EXPECT_EQ(OrvellaAds::Instance().get(), real);
}

}  // namespace

/*
 * Tells the engine's registry which ad components exist and which of their fields and methods can
 * be reached by name. RegisterAdsTypes is the single entry point: it registers the banner enum,
 * the components with their fields and operations, two static values, and last the types of the ad
 * SDK layer. It creates no component and shows no ad.
 */
#include "monetization/AdsTypes.h"

#include "monetization/BackToMainMenuAd.h"
#include "monetization/ExchangeCoins.h"
#include "monetization/GetFreeTurn.h"
#include "monetization/LoadingAd.h"
#include "monetization/MiniGamesAds.h"
#include "monetization/MoreAppsAdIcon.h"
#include "monetization/OrvellaAds.h"
#include "monetization/OrvellaIconAd.h"
#include "monetization/OrvellaNativeAd.h"
#include "monetization/PanelAds.h"
#include "monetization/PrivacyPolicyAd.h"
#include "monetization/RewardedVideo.h"
#include "monetization/SelectionSceneAds.h"
#include "monetization/ShowSmartBanner.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/sdk/AdSdk.h"

namespace ironvale {
namespace {

// Pairs each name with a member pointer. The compiler catches a renamed member but not a wrong
// string, so a rename has to be made on both sides by hand.
void ReflectOrvellaAds(engine::TypeBuilder<OrvellaAds>& t) {
  using A = OrvellaAds;
  // onRewardedVideoAdCompleted and onRewardedVideoCompleted are two separate entries; folding them
  // into one would leave the other name without a receiver.
  t.Field("userConsent", &A::userConsent)
      .Field("SceneIndex", &A::SceneIndex, engine::kCodeSet)
      .Op("initializeAds", &A::initializeAds)
      .Op("ShowSmartBanner", &A::ShowSmartBanner)
      .Op("ShowBigBannerTopLeft", &A::ShowBigBannerTopLeft)
      .Op("ShowBigBannerTopRight", &A::ShowBigBannerTopRight)
      .Op("HideBanner", &A::HideBanner)
      .Op("ShowInterstitial", &A::ShowInterstitial)
      .Op("HideNativeAd", &A::HideNativeAd)
      .Op("ShowRewardedVideo", &A::ShowRewardedVideo)
      .Op("LoadRewardedVideo", &A::LoadRewardedVideo)
      .Op("IsRewardedVideoAvailable", &A::IsRewardedVideoAvailable)
      .Op("RateUs", &A::RateUs)
      .Op("MoreApps", &A::MoreApps)
      .Op("GetSceneIndex", &A::GetSceneIndex)
      // The SDK's notifications arrive by these names.
      .Op("onAdsInitialization", &A::onAdsInitialization)
      .Op("onInterstitialAdShown", &A::onInterstitialAdShown)
      .Op("onInterstitialAdClicked", &A::onInterstitialAdClicked)
      .Op("onVideoAdShown", &A::onVideoAdShown)
      .Op("onVideoAdClicked", &A::onVideoAdClicked)
      .Op("onRewardedVideoAdShown", &A::onRewardedVideoAdShown)
      .Op("onRewardedVideoAdCompleted", &A::onRewardedVideoAdCompleted)
      .Op("onRewardedVideoAdClick", &A::onRewardedVideoAdClick)
      .Op("onPopupAdShown", &A::onPopupAdShown)
      .Op("onNativeAdLoaded", &A::onNativeAdLoaded)
      .Op("onNativeAdFailedToLoad", &A::onNativeAdFailedToLoad)
      .Op("onRewardedVideoCompleted", &A::onRewardedVideoCompleted);
}

}  // namespace

void RegisterAdsTypes(engine::Registry& r) {
  // Names and values are matched by hand, so a new enumerator has no name until it is listed here.
  r.Enum<BannerPostion>("BannerPostion", {{"TopLeft", BannerPostion::TopLeft},
                                          {"TopRight", BannerPostion::TopRight}});
  r.Component<OrvellaAds>("OrvellaAds", ReflectOrvellaAds);
  // The lambda looks the instance up when it is called, not at registration, so it can follow a
  // later change. It gives the object's name, or null when there is no instance or it has no
  // object.
  r.StaticProperty("OrvellaAds._instance", [] {
    OrvellaAds* a = OrvellaAds::_instance.get();
    return a && a->gameObject() ? engine::Json(a->gameObject()->name()) : engine::Json(nullptr);
  });

  // The unary plus turns the lambda into a plain function pointer. That works just for lambdas
  // without captures, so one that captures would not compile here.
  r.Component<PanelAds>(
      "PanelAds", +[](engine::TypeBuilder<PanelAds>& t) {
        t.Field("BigBannerPostion", &PanelAds::BigBannerPostion);
      });
  r.Component<LoadingAd>(
      "LoadingAd", +[](engine::TypeBuilder<LoadingAd>& t) {
        t.Field("BigBannerPostion", &LoadingAd::BigBannerPostion);
      });
  // Registered by name alone: no field or method of it is listed.
  r.Component<BackToMainMenuAd>("BackToMainMenuAd");
  // isBack is a static of the class, so it is registered by its own address and full name, not
  // through a component's builder.
  r.StaticField("BackToMainMenuAd.isBack", &BackToMainMenuAd::isBack);
  r.Component<SelectionSceneAds>("SelectionSceneAds");
  r.Component<ShowSmartBanner>("ShowSmartBanner");
  r.Component<PrivacyPolicyAd>("PrivacyPolicyAd");
  r.Component<OrvellaIconAd>(
      "OrvellaIconAd", +[](engine::TypeBuilder<OrvellaIconAd>& t) {
        // This component exposes its two operations besides the field, while the native ad and the
        // more-apps icon below expose their sceneIndex alone.
        t.Field("sceneIndex", &OrvellaIconAd::sceneIndex)
            .Op("ShowIcon", &OrvellaIconAd::ShowIcon)
            .Op("HideIcon", &OrvellaIconAd::HideIcon);
      });
  r.Component<OrvellaNativeAd>(
      "OrvellaNativeAd", +[](engine::TypeBuilder<OrvellaNativeAd>& t) {
        t.Field("sceneIndex", &OrvellaNativeAd::sceneIndex);
      });
  r.Component<MoreAppsAdIcon>(
      "MoreAppsAdIcon", +[](engine::TypeBuilder<MoreAppsAdIcon>& t) {
        t.Field("sceneIndex", &MoreAppsAdIcon::sceneIndex);
      });
  r.Component<MiniGamesAds>(
      "MiniGamesAds", +[](engine::TypeBuilder<MiniGamesAds>& t) {
        // The string repeats the member's spelling; correcting one without the other would change
        // the name that outside data has to use.
        t.Field("loadingPanal", &MiniGamesAds::loadingPanal)
            .Op("ShowInterstitial", &MiniGamesAds::ShowInterstitial)
            .Op("ShowAd", &MiniGamesAds::ShowAd);
      });

  // RewardedVideo, ExchangeCoins and GetFreeTurn register with the prize wheel.

  engine::sdk::RegisterAdSdkTypes(r);
}

}  // namespace ironvale

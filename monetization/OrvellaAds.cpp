#include "monetization/OrvellaAds.h"

// First cut: every operation is declared and links; the SDK calls come next.
namespace ironvale {

engine::Ref<OrvellaAds> OrvellaAds::_instance;

engine::Ref<OrvellaAds> OrvellaAds::Instance() { return _instance; }
void OrvellaAds::Awake() {}
void OrvellaAds::Start() {}
void OrvellaAds::OnDestroy() {}
void OrvellaAds::initializeAds() {}
void OrvellaAds::ShowSmartBanner() {}
void OrvellaAds::ShowBigBannerTopLeft() {}
void OrvellaAds::ShowBigBannerTopRight() {}
void OrvellaAds::HideBanner() {}
void OrvellaAds::ShowInterstitial() {}
void OrvellaAds::ShowNativeAd(engine::GameObject*) {}
void OrvellaAds::HideNativeAd() {}
void OrvellaAds::ShowAdIcon(engine::GameObject*) {}
void OrvellaAds::HideAdIcon(engine::GameObject*) {}
void OrvellaAds::MoreAppsShowAdIcon(engine::GameObject*, int) {}
void OrvellaAds::MoreAppsHideAdIcon(engine::GameObject*, int) {}
void OrvellaAds::ShowRewardedVideo() {}
void OrvellaAds::LoadRewardedVideo() {}
bool OrvellaAds::IsRewardedVideoAvailable() { return false; }
void OrvellaAds::RateUs() {}
void OrvellaAds::MoreApps() {}
void OrvellaAds::GetSceneIndex() {}
void OrvellaAds::onAdsInitialization() {}
void OrvellaAds::onInterstitialAdShown() {}
void OrvellaAds::onInterstitialAdClicked() {}
void OrvellaAds::onVideoAdShown() {}
void OrvellaAds::onVideoAdClicked() {}
void OrvellaAds::onRewardedVideoAdShown() {}
void OrvellaAds::onRewardedVideoAdCompleted() {}
void OrvellaAds::onRewardedVideoAdClick() {}
void OrvellaAds::onPopupAdShown() {}
void OrvellaAds::onNativeAdLoaded() {}
void OrvellaAds::onNativeAdFailedToLoad() {}
void OrvellaAds::onRewardedVideoCompleted() {}
void OrvellaAds::Refresh() {}

}  // namespace ironvale

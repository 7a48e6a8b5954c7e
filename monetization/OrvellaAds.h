#pragma once
// The ads facade: every ad request of the game goes through the one OrvellaAds of
// the current scene, which passes it to the ad mediation SDK with a placement (the
// active scene's build index, or a fixed placement for the two big banners).
//
// Callers fetch the facade with OrvellaAds::Instance(). It returns a reference that
// reads as none when the scene has no facade; using a none reference throws a
// missing-reference error, which the engine turns into one error line at the
// callback boundary instead of a crash.
//
// The SDK reports its events by name to the object it was set up with (the facade's
// object, see initializeAds); the handlers below are bound operations of that name.
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class GameObject;
class Registry;
}  // namespace engine

namespace ironvale {

enum class BannerPostion { TopLeft = 0, TopRight = 1 };

// True while the trigger's scene is being unloaded. Triggers then skip their calls:
// the facade is being torn down with the rest, and the next scene's facade sets the
// banners up again when it starts.
bool AdsSceneClosing(const engine::Component& trigger);

class OrvellaAds : public engine::Component {
 public:
  // The current facade. Kept between calls; looked up again once it is gone.
  static engine::Ref<OrvellaAds> _instance;

  // Consent flag handed to the SDK at initialisation.
  bool userConsent = false;
  // Placement last used: the active scene's build index, refreshed by most operations.
  int SceneIndex = 0;

  // The recorded facade if it is live, else the first OrvellaAds of the loaded scene
  // (recorded); none when the scene has none. When the lookup itself fails (no
  // running engine) the failure is logged and a detached facade is returned: a
  // facade on no object whose SDK calls do nothing without an engine. It is never
  // taken as the recorded facade, so the next call looks again.
  static engine::Ref<OrvellaAds> Instance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void initializeAds();
  void ShowSmartBanner();
  void ShowBigBannerTopLeft();
  void ShowBigBannerTopRight();
  void HideBanner();
  void ShowInterstitial();
  void ShowNativeAd(engine::GameObject* nativePanel);
  void HideNativeAd();
  void ShowAdIcon(engine::GameObject* adIcon);
  void HideAdIcon(engine::GameObject* adIcon);
  // Explicit placement; SceneIndex is left as it is.
  void MoreAppsShowAdIcon(engine::GameObject* adIcon, int sceneIndex);
  void MoreAppsHideAdIcon(engine::GameObject* adIcon, int sceneIndex);
  void ShowRewardedVideo();
  void LoadRewardedVideo();
  bool IsRewardedVideoAvailable();
  void RateUs();
  void MoreApps();
  void GetSceneIndex();

  // SDK notifications, reached by name.
  void onAdsInitialization();
  void onInterstitialAdShown();
  void onInterstitialAdClicked();
  void onVideoAdShown();
  void onVideoAdClicked();
  void onRewardedVideoAdShown();
  // Also re-arms the prize wheel's reward buttons.
  void onRewardedVideoAdCompleted();
  void onRewardedVideoAdClick();
  void onPopupAdShown();
  void onNativeAdLoaded();
  void onNativeAdFailedToLoad();
  void onRewardedVideoCompleted();

 private:
  // SceneIndex = the active scene's build index (kept when there is no engine).
  void Refresh();
};

}  // namespace ironvale

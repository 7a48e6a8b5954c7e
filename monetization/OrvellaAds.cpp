/*
 * Forwards ad requests to AdSdk and logs them. Most requests call Refresh first, so their
 * placement is the build index of the scene active at that moment; the big banners and the
 * MoreApps icon calls take a fixed or given placement instead. Instance and Awake share _instance,
 * and Live decides whether the record still counts. Start initialises the SDK with this object as
 * the target of its events, which come back through the handlers at the end.
 */
#include "monetization/OrvellaAds.h"

#include <memory>
#include <stdexcept>

#include "monetization/ExchangeCoins.h"
#include "monetization/GetFreeTurn.h"
#include "monetization/RewardedVideo.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/sdk/AdSdk.h"

namespace ironvale {

using engine::Debug;
using engine::sdk::AdSdk;

engine::Ref<OrvellaAds> OrvellaAds::_instance;

namespace {

// A facade on a scene object that is still there. The detached facade (on no
// object) does not count, so the next call looks for a real one again.
bool Live(const engine::Ref<OrvellaAds>& f) { return f && f->gameObject(); }

}  // namespace

// A trigger with no object or no scene counts as closing too, so callers return before they reach
// for a facade that may be gone.
bool AdsSceneClosing(const engine::Component& trigger) {
  engine::GameObject* go = trigger.gameObject();
  return !go || !go->scene() || !go->scene()->live();
}

engine::Ref<OrvellaAds> OrvellaAds::Instance() {
  if (Live(_instance)) return _instance;
  try {
    engine::Engine& e = engine::Engine::Current();
    // Nothing to find in a scene that is being unloaded.
    if (!e.activeScene().live()) return {};
    _instance = engine::Ref<OrvellaAds>(engine::FindObjectOfType<OrvellaAds>());
    return _instance;
  } catch (const std::exception& ex) {
    Debug::Log(ex.what());
    // Built at the first failure and reused, so repeated calls without an engine share one object.
    // It lives until the program ends and has no game object, which is why Live turns it down on
    // the next call.
    static std::unique_ptr<OrvellaAds> detached;
    if (!detached) detached = std::make_unique<OrvellaAds>();
    _instance = engine::Ref<OrvellaAds>(detached.get());
    return _instance;
  }
}

void OrvellaAds::Awake() {
  // A detached or destroyed record fails Live, so a real facade takes its place. Instance() may
  // have recorded this very object before its Awake; the identity test keeps it from destroying
  // itself.
  if (!Live(_instance)) {
    _instance = engine::Ref<OrvellaAds>(this);
  } else if (_instance.get() != this) {
    // One facade per scene: the first one stays in charge.
    engine::Destroy(gameObject());
  }
}

void OrvellaAds::Start() {
  // A second facade on its way out must not take the SDK's notifications with it.
  if (gameObject()->destroyPending()) return;
  Debug::Log("OrvellaAds: initialising the ad SDK");
  // The placement must be current before initializeAds, which loads the first rewarded video for
  // SceneIndex.
  Refresh();
  try {
    initializeAds();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("OrvellaAds: ad SDK initialisation failed: ") + e.what());
  }
}

void OrvellaAds::OnDestroy() {
  // A duplicate that is destroyed must leave the record of the facade in charge alone.
  if (_instance.get() == this) _instance.reset();
}

void OrvellaAds::Refresh() {
  if (engine::Engine* e = engine::Engine::CurrentOrNull())
    SceneIndex = e->activeScene().buildIndex();
}

void OrvellaAds::initializeAds() {
  // Goes first, so the SDK has the consent flag and the event target before it is asked to load
  // anything.
  AdSdk::Initialize(userConsent, gameObject());
  AdSdk::LoadRewarded(SceneIndex);
  HideBanner();
}

void OrvellaAds::ShowSmartBanner() {
  Refresh();
  // Takes down the banner that is up, big or small, before the new request.
  AdSdk::HideBanner();
  Debug::Log("ShowSmartBanner");
  AdSdk::ShowBanner(SceneIndex);
}

// The fixed placement is 1 here and 0 for the top-right banner. These are not the BannerPostion
// values, where TopLeft is 0 and TopRight is 1, so the enum must not be passed on as a placement.
void OrvellaAds::ShowBigBannerTopLeft() {
  AdSdk::HideBanner();
  Debug::Log("ShowBigBannerTopLeft");
  AdSdk::ShowBanner(1, engine::sdk::BannerLayout::BigTopLeft);
}

void OrvellaAds::ShowBigBannerTopRight() {
  AdSdk::HideBanner();
  Debug::Log("ShowBigBannerTopRight");
  AdSdk::ShowBanner(0, engine::sdk::BannerLayout::BigTopRight);
}

void OrvellaAds::HideBanner() {
  Debug::Log("HideBanner");
  AdSdk::HideBanner();
}

void OrvellaAds::ShowInterstitial() {
  Refresh();
  Debug::Log("ShowInterstitial");
  AdSdk::ShowInterstitial(SceneIndex);
}

void OrvellaAds::ShowNativeAd(engine::GameObject* nativePanel) {
  Refresh();
  Debug::Log("ShowNativeAd");
  AdSdk::ShowNative(nativePanel, SceneIndex);
}

void OrvellaAds::HideNativeAd() {
  Refresh();
  Debug::Log("HideNativeAd");
  AdSdk::HideNative(SceneIndex);
}

void OrvellaAds::ShowAdIcon(engine::GameObject* adIcon) {
  Refresh();
  Debug::Log("ShowAdIcon");
  AdSdk::ShowIcon(adIcon, SceneIndex);
}

void OrvellaAds::HideAdIcon(engine::GameObject* adIcon) {
  Refresh();
  Debug::Log("HideAdIcon");
  AdSdk::DestroyIcon(adIcon, SceneIndex);
}

void OrvellaAds::MoreAppsShowAdIcon(engine::GameObject* adIcon, int sceneIndex) {
  Debug::Log("MoreAppsShowAdIcon");
  AdSdk::ShowIcon(adIcon, sceneIndex);
}

void OrvellaAds::MoreAppsHideAdIcon(engine::GameObject* adIcon, int sceneIndex) {
  Debug::Log("MoreAppsHideAdIcon");
  AdSdk::DestroyIcon(adIcon, sceneIndex);
}

void OrvellaAds::ShowRewardedVideo() {
  Refresh();
  Debug::Log("ShowRewardedVideo");
  AdSdk::ShowRewarded(SceneIndex);
}

void OrvellaAds::LoadRewardedVideo() {
  Refresh();
  Debug::Log("LoadRewardedVideo");
  AdSdk::LoadRewarded(SceneIndex);
}

// Asks about the placement that LoadRewardedVideo and ShowRewardedVideo use, provided the active
// scene has not changed in between.
bool OrvellaAds::IsRewardedVideoAvailable() {
  Refresh();
  Debug::Log("IsRewardedVideoAvailable");
  return AdSdk::IsRewardedAvailable(SceneIndex);
}

void OrvellaAds::RateUs() {
  AdSdk::OpenRateUs();
  Debug::Log("RateUs");
}

void OrvellaAds::MoreApps() {
  Debug::Log("MoreApps");
  AdSdk::OpenMoreApps();
}

// Returns nothing; the result is left in SceneIndex.
void OrvellaAds::GetSceneIndex() { Refresh(); }

// ---- SDK notifications ----

namespace {
void Callback(const char* name) { Debug::Log(std::string("Native Callabcks ") + name); }

// Each button on its own: a missing one costs one error line, not the other reward.
void Rearm(const engine::Ref<engine::Button>& button, const char* what) {
  try {
    button->interactable = true;
    Debug::Log(std::string("Native Callabcks onRewardedVideoAdCompleted ") + what + " Active");
  } catch (const std::exception& e) {
    Debug::LogError(std::string("OrvellaAds.onRewardedVideoAdCompleted: ") + what + ": " +
                    e.what());
  }
}
}  // namespace

void OrvellaAds::onAdsInitialization() { Callback("onAdsInitialization"); }
void OrvellaAds::onInterstitialAdShown() { Callback("onInterstitialAdShown"); }
void OrvellaAds::onInterstitialAdClicked() { Callback("onInterstitialAdClicked"); }
void OrvellaAds::onVideoAdShown() { Callback("onVideoAdShown"); }
void OrvellaAds::onVideoAdClicked() { Callback("onVideoAdClicked"); }
void OrvellaAds::onRewardedVideoAdShown() { Callback("onRewardedVideoAdShown"); }

// The two static flags are tested separately, so one completed video can re-arm both buttons, one
// or neither. The flags are only read here, and a scene without a RewardedVideo is passed over in
// silence.
void OrvellaAds::onRewardedVideoAdCompleted() {
  Callback("onRewardedVideoAdCompleted");
  if (ExchangeCoins::IsExchangeCoins)
    if (RewardedVideo* rv = engine::FindObjectOfType<RewardedVideo>())
      Rearm(rv->ExchnageCoinsButton, "ExchnageCoinsButton");
  if (GetFreeTurn::IsGetFreeTurn)
    if (RewardedVideo* rv = engine::FindObjectOfType<RewardedVideo>())
      Rearm(rv->FreeTurnButton, "FreeTurnButton");
}

void OrvellaAds::onRewardedVideoAdClick() { Callback("onRewardedVideoAdClick"); }
void OrvellaAds::onPopupAdShown() { Callback("onPopupAdShown"); }
void OrvellaAds::onNativeAdLoaded() { Callback("onNativeAdLoaded"); }
void OrvellaAds::onNativeAdFailedToLoad() { Callback("onNativeAdFailedToLoad"); }
// A separate event from onRewardedVideoAdCompleted: it logs and re-arms no button.
void OrvellaAds::onRewardedVideoCompleted() { Debug::Log("onRewardedVideoCompleted"); }

}  // namespace ironvale

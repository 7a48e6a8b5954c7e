#pragma once
// The ad mediation SDK: banners, interstitials, native and icon ads, rewarded
// videos and the store links, each request at a placement.
//
// No ad network is reached. The layer records every call as an engine trace record
// of kind "ads" ({"call": "showBanner", "placement": 3}; "placement" where the call
// has one) and keeps the ad state a renderer draws as clearly labelled test
// placeholders (State(), Placeholders(), PlaceholderLabels()). Ads run on the real clock, like a
// device SDK's, so they also play while the game is frozen at time scale 0; here
// that is the engine's unscaled time, which headless runs advance by fixed frames.
//
// Notifications go BY NAME to the object the SDK was set up with (Initialize): each
// component on it that has a bound operation of that name runs it, one frame after
// the event at the earliest. Order of a rewarded video: "onRewardedVideoAdShown"
// when it starts; when it has played, "onRewardedVideoAdCompleted" (the reward) and
// then "onRewardedVideoCompleted" (the video closed). Initialize is answered with
// "onAdsInitialization", a shown interstitial with "onInterstitialAdShown", a shown
// native ad with "onNativeAdLoaded". Each delivery is traced as {"notify": name}.
//
// Every request is served (no fill and an uninitialised SDK are not modelled),
// except that a rewarded video shows only when one is available at its placement.
// The state lives in an engine module, so it is kept across scene changes.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {
class GameObject;
class Registry;
}  // namespace engine

namespace engine::sdk {

// The SDK's own configuration (ad units and layouts would live here too).
struct AdSdkConfig {
  std::string rateUsLink = "https://play.google.com/store/apps/details?id=com.ironvale.game";
  std::string moreAppsLink = "https://play.google.com/store/search?q=pub:Ironvale&c=apps";
  // Real-clock seconds.
  float interstitialSeconds = 3.0f;  // an interstitial closes by itself after this
  float rewardedLoadSeconds = 1.0f;  // a load makes a video available after this
  float rewardedPlaySeconds = 5.0f;  // a shown video completes after this
  // Ad sizes are in dp. One dp is `dpUnits` units of a 1280 x 720 reference canvas
  // that is scaled like the game's canvases (halfway between matching the width and
  // the height), so an ad keeps its place and share of the screen against the UI
  // on every screen size.
  float dpUnits = 1.2f;
  Vector2 bannerDp{320, 50};      // the small banner, bottom centre
  Vector2 bigBannerDp{320, 100};  // the big banners, in the top corners
  Vector2 iconDp{64, 64};         // an icon over an object that has no UI rectangle
  Vector2 nativeDp{320, 180};     // a native ad in a panel that has no UI rectangle
};

// Where a banner shows. A scene's own placement is the small banner at the bottom
// centre; the two big banners sit in the top corners. The layout travels with the
// request because a scene's own placement number can equal a big banner's.
enum class BannerLayout { Bottom, BigTopLeft, BigTopRight };

enum class AdKind { Banner, BigBanner, Native, Icon, Interstitial, RewardedVideo };

// One ad on screen: what the renderer draws and the layout keeps free.
struct AdPlaceholder {
  AdKind kind = AdKind::Banner;
  std::string label;  // e.g. "TEST AD banner placement 3"
  Rect rect;          // screen pixels, bottom-left origin, like the UI draw list
};

enum class RewardedState { Idle, Loading, Available, Showing, Completed };
const char* RewardedStateName(RewardedState s);

struct IconAd {
  Ref<GameObject> object;
  int placement = 0;
};

// What the SDK shows now. Read-only for everyone but the SDK layer.
struct AdSdkState {
  bool initialized = false;
  bool consent = false;
  Ref<GameObject> listener;            // where notifications go
  std::optional<int> bannerPlacement;  // none: no banner
  BannerLayout bannerLayout = BannerLayout::Bottom;
  bool interstitialShowing = false;
  int interstitialPlacement = 0;
  bool nativeShowing = false;
  Ref<GameObject> nativePanel;
  int nativePlacement = 0;
  std::vector<IconAd> icons;              // at most one per object; gone objects are dropped
  std::map<int, RewardedState> rewarded;  // per placement; missing: Idle
  int rewardedShowingPlacement = -1;      // the placement of the video on screen, or -1
};

struct AdSdk {
  static void Initialize(bool consent, GameObject* listener);
  static void ShowBanner(int placement, BannerLayout layout = BannerLayout::Bottom);
  static void HideBanner();
  static void ShowInterstitial(int placement);
  static void ShowNative(GameObject* panel, int placement);
  static void HideNative(int placement);
  static void ShowIcon(GameObject* object, int placement);
  static void DestroyIcon(GameObject* object, int placement);
  static void LoadRewarded(int placement);
  static void ShowRewarded(int placement);
  static bool IsRewardedAvailable(int placement);
  // Open the configured links through the engine's safe link opener.
  static void OpenRateUs();
  static void OpenMoreApps();

  // The player (or a scenario) closes the interstitial before it closes by itself.
  static void DismissInterstitial();

  // Of the running engine. Calls without a running engine do nothing.
  static const AdSdkState& State();
  static RewardedState Rewarded(int placement);
  // Every ad on screen with its rectangle on a screen of that size: banners by
  // their layout, an icon over its object's UI rectangle, a native ad in its
  // panel's, interstitials and rewarded videos over the whole screen.
  static std::vector<AdPlaceholder> Placeholders(int screenWidth, int screenHeight);
  // The same on the running engine's screen.
  static std::vector<AdPlaceholder> Placeholders();
  // One line per ad on screen, e.g. "TEST AD banner placement 3".
  static std::vector<std::string> PlaceholderLabels();
  // Screen pixels per dp on a screen of that size.
  static float PixelsPerDp(int screenWidth, int screenHeight);
  static const char* KindName(AdKind kind);
  static const AdSdkConfig& Config();
  static void SetConfig(AdSdkConfig config);
};

// Holds the SDK state of one engine and runs its clock. Installed with the
// standard modules.
class AdSdkModule final : public EngineModule {
 public:
  void OnInstalled(Engine& e) override { engine_ = &e; }
  void BeforeUpdate() override;

  AdSdkState state;
  AdSdkConfig config;

  void Trace(const char* call, std::optional<int> placement, nlohmann::ordered_json extra = {});
  // Queues a notification for the listener; `dueNow` delivers it in this frame's
  // update step if that has not passed yet (events found by the clock).
  void Notify(std::string name, bool dueNow = false);
  void SetRewarded(int placement, RewardedState s);
  void PruneGone();

  struct Timer {
    enum Kind { InterstitialEnd, RewardedLoaded, RewardedEnd } kind;
    int placement;
    double at;  // unscaled time
  };
  std::vector<Timer> timers;

 private:
  void Deliver(const std::string& name);
  struct Pending {
    int frame;
    std::string name;
  };
  Engine* engine_ = nullptr;
  std::vector<Pending> pending_;
};

// "AdSdk.DismissInterstitial" for scenarios.
void RegisterAdSdkTypes(Registry& r);

}  // namespace engine::sdk

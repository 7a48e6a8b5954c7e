/*
 * Simulates an ad SDK without showing real ads: calls change a shared state, start timers and
 * queue named notifications, and the state can be read back as labelled rectangles. The static
 * calls look up the engine's module and do little more than trace, set flags and push timers. The
 * module's BeforeUpdate then moves the state on when timers run out and hands queued notifications
 * to the listener object given to Initialize. A rewarded video has to go through load, available
 * and show in that order, kept per placement, while interstitial, native and banner have one slot
 * each. Readers go through State(), which first drops entries whose objects are gone.
 */
#include "platform/sdk/AdSdk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace engine::sdk {
namespace {

// Null when there is no engine or it has no ad module; the calls below then do nothing, and the
// readers return defaults.
AdSdkModule* Module() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<AdSdkModule>() : nullptr;
}

// Unscaled time, so ad timers keep running while the game's time scale is zero. Needs a current
// engine, which callers have ensured by getting a module first.
double Now() { return Engine::Current().time().unscaledTime; }

// Without a placement, removes the timers of that kind for all placements.
void DropTimers(AdSdkModule& m, AdSdkModule::Timer::Kind kind, std::optional<int> placement = {}) {
  std::erase_if(m.timers, [&](const AdSdkModule::Timer& t) {
    return t.kind == kind && (!placement || t.placement == *placement);
  });
}

// Lets calls given a null object still be traced, with an empty name.
std::string NameOf(GameObject* go) { return go ? go->name() : std::string(); }

const char* LayoutName(BannerLayout l) {
  switch (l) {
    case BannerLayout::Bottom:
      return "bottom";
    case BannerLayout::BigTopLeft:
      return "big top left";
    case BannerLayout::BigTopRight:
      return "big top right";
  }
  // Reached only by a value outside the enum; the switch has no default, so a compiler that checks
  // enum switches can point out a missing case.
  return "?";
}

// The screen rectangle of a UI object, or nothing when it is not laid out by a
// canvas (then the ad takes a default slot).
std::optional<Rect> UiRectOf(GameObject* go) {
  if (!go || !go->GetComponent<RectTransform>() || !ui::RootCanvasOf(go->transform()))
    return std::nullopt;
  ui::SyncChain(go->transform());
  return ui::GeometryOf(go->transform()).rect;
}

// Through the engine's opener, which takes only http(s) links and refuses the rest
// with an error line.
void OpenLink(const std::string& url) { Application::OpenURL(url); }

}  // namespace

const char* RewardedStateName(RewardedState s) {
  switch (s) {
    case RewardedState::Idle:
      return "idle";
    case RewardedState::Loading:
      return "loading";
    case RewardedState::Available:
      return "available";
    case RewardedState::Showing:
      return "showing";
    case RewardedState::Completed:
      return "completed";
  }
  return "?";
}

// ---- module ----

void AdSdkModule::Trace(const char* call, std::optional<int> placement,
                        nlohmann::ordered_json extra) {
  // `call` and `placement` go in first and the extra fields after them, so an extra field with the
  // same key would replace the earlier value. A default (null) `extra` is not an object and adds
  // nothing.
  nlohmann::ordered_json f;
  f["call"] = call;
  if (placement) f["placement"] = *placement;
  if (extra.is_object())
    for (auto it = extra.begin(); it != extra.end(); ++it) f[it.key()] = it.value();
  engine_->Trace("ads", f);
}

// BeforeUpdate delivers entries whose frame is below the current one. Queued in frame 10, a normal
// entry is stamped 10 and waits until frameCount is 11; with `dueNow` it is stamped 9 and can go
// out in frame 10 itself, provided it is queued before BeforeUpdate picks its ready entries.
void AdSdkModule::Notify(std::string name, bool dueNow) {
  const int frame = engine_->time().frameCount;
  pending_.push_back({dueNow ? frame - 1 : frame, std::move(name)});
}

void AdSdkModule::SetRewarded(int placement, RewardedState s) { state.rewarded[placement] = s; }

// The state refers to scene objects it does not own, which may be destroyed at any time. Run this
// before reading icons or the native panel, so that no entry with an empty reference is met.
void AdSdkModule::PruneGone() {
  std::erase_if(state.icons, [](const IconAd& i) { return !i.object; });
  if (state.nativeShowing && !state.nativePanel) state.nativeShowing = false;
}

void AdSdkModule::BeforeUpdate() {
  const double now = engine_->time().unscaledTime;
  // The clock first, so what it finishes is delivered in this same step.
  std::vector<Timer> due;
  // Timers still running stay in front and the due ones are moved out, both in the order they were
  // added, not by end time. The 1e-9 margin absorbs rounding: a timer for 2.0 already fires at
  // 1.9999999995 instead of waiting another frame.
  auto split = std::stable_partition(timers.begin(), timers.end(),
                                     [now](const Timer& t) { return t.at > now + 1e-9; });
  std::move(split, timers.end(), std::back_inserter(due));
  timers.erase(split, timers.end());
  for (const Timer& t : due) {
    switch (t.kind) {
      case Timer::InterstitialEnd:
        state.interstitialShowing = false;
        engine_->Trace("ads", {{"event", "interstitialClosed"}, {"placement", t.placement}});
        break;
      case Timer::RewardedLoaded:
        // Only a placement still loading becomes available, so a late timer cannot overwrite
        // another state.
        if (state.rewarded[t.placement] == RewardedState::Loading) {
          SetRewarded(t.placement, RewardedState::Available);
          engine_->Trace("ads", {{"event", "rewardedAvailable"}, {"placement", t.placement}});
        }
        break;
      case Timer::RewardedEnd:
        // Completed is not Available, so the placement must be loaded again before its next show.
        // Resetting the playing placement to -1 lets another video start, and the two
        // notifications use `dueNow` to go out further down in this same call.
        SetRewarded(t.placement, RewardedState::Completed);
        state.rewardedShowingPlacement = -1;
        engine_->Trace("ads", {{"event", "rewardedCompleted"}, {"placement", t.placement}});
        Notify("onRewardedVideoAdCompleted", true);
        Notify("onRewardedVideoCompleted", true);
        break;
    }
  }
  if (pending_.empty()) return;
  // Handlers may ask the SDK for more; what they queue waits for a later frame.
  const int frame = engine_->time().frameCount;
  std::vector<Pending> ready;
  // The ready entries leave `pending_` before any handler runs, because a handler that calls the
  // SDK makes Notify push into `pending_`, which would break a loop over it. Such new entries
  // carry the current frame and so stay for a later one.
  auto rest = std::stable_partition(pending_.begin(), pending_.end(),
                                    [frame](const Pending& p) { return p.frame >= frame; });
  std::move(rest, pending_.end(), std::back_inserter(ready));
  pending_.erase(rest, pending_.end());
  for (const Pending& p : ready) Deliver(p.name);
}

// The listener is looked up at delivery, not when the notification was queued, so a newer
// Initialize also receives older entries. An undeliverable notification is logged and dropped, not
// retried.
void AdSdkModule::Deliver(const std::string& name) {
  engine_->Trace("ads", {{"notify", name}});
  GameObject* target = state.listener.get();
  if (!target || !target->activeInHierarchy()) {
    // The scene the SDK was set up in is gone and the next one has not set it up yet.
    log::Info("Ads SDK: " + name + " not delivered, its object is gone");
    return;
  }
  // Receivers are collected before any of them is called, since a handler may change the object's
  // components. They are held as Refs so that one destroyed meanwhile reads as null. Each
  // component with an argument-less operation of this name gets the call.
  std::vector<Ref<Component>> receivers;
  for (auto& c : target->components()) {
    const TypeInfo* info = c->componentType().info;
    const OpInfo* op = info ? info->FindOp(name, false) : nullptr;
    if (op && op->arg == ArgKind::None) receivers.emplace_back(c.get());
  }
  if (receivers.empty()) {
    log::Error("Ads SDK: " + target->name() + " has no handler for " + name);
    return;
  }
  for (auto& r : receivers) {
    Component* c = r.get();
    if (!c) continue;  // an earlier handler destroyed it
    engine_->SafeCall(c, name.c_str(), [c, &name] { CallOperation(*c, name); });
  }
}

// ---- the SDK calls ----

void AdSdk::Initialize(bool consent, GameObject* listener) {
  // A repeated call replaces the consent and listener but leaves ads, timers and queued
  // notifications as they are.
  AdSdkModule* m = Module();
  if (!m) return;
  m->Trace("initialize", std::nullopt, {{"consent", consent}, {"object", NameOf(listener)}});
  m->state.initialized = true;
  m->state.consent = consent;
  m->state.listener = Ref<GameObject>(listener);
  m->Notify("onAdsInitialization");
}

void AdSdk::ShowBanner(int placement, BannerLayout layout) {
  AdSdkModule* m = Module();
  if (!m) return;
  // The layout is traced only when it differs from the bottom one; the empty json adds no field.
  m->Trace("showBanner", placement,
           layout == BannerLayout::Bottom ? nlohmann::ordered_json{}
                                          : nlohmann::ordered_json{{"layout", LayoutName(layout)}});
  // Having a value here is what marks the banner as shown, so a second call replaces the first
  // banner.
  m->state.bannerPlacement = placement;
  m->state.bannerLayout = layout;
}

void AdSdk::HideBanner() {
  AdSdkModule* m = Module();
  if (!m) return;
  m->Trace("hideBanner", std::nullopt);
  m->state.bannerPlacement.reset();
}

void AdSdk::ShowInterstitial(int placement) {
  AdSdkModule* m = Module();
  if (!m) return;
  m->Trace("showInterstitial", placement);
  m->state.interstitialShowing = true;
  m->state.interstitialPlacement = placement;
  // The end timer of an earlier interstitial must go, or it would close the new one early. With a
  // setting of 5 seconds, shows at 10 and 12 end at 17, not at 15.
  DropTimers(*m, AdSdkModule::Timer::InterstitialEnd);
  m->timers.push_back(
      {AdSdkModule::Timer::InterstitialEnd, placement, Now() + m->config.interstitialSeconds});
  m->Notify("onInterstitialAdShown");
}

void AdSdk::DismissInterstitial() {
  AdSdkModule* m = Module();
  if (!m || !m->state.interstitialShowing) return;
  m->state.interstitialShowing = false;
  // Dropping the timer keeps the closing from being traced a second time when it would have run
  // out.
  DropTimers(*m, AdSdkModule::Timer::InterstitialEnd);
  Engine::Current().Trace(
      "ads", {{"event", "interstitialClosed"}, {"placement", m->state.interstitialPlacement}});
}

void AdSdk::ShowNative(GameObject* panel, int placement) {
  AdSdkModule* m = Module();
  if (!m) return;
  m->Trace("showNative", placement, {{"object", NameOf(panel)}});
  // A null panel is traced but leaves the state alone and queues no notification.
  if (!panel) return;
  m->state.nativeShowing = true;
  m->state.nativePanel = Ref<GameObject>(panel);
  m->state.nativePlacement = placement;
  m->Notify("onNativeAdLoaded");
}

void AdSdk::HideNative(int placement) {
  AdSdkModule* m = Module();
  if (!m) return;
  // The placement goes only into the trace; the single native slot is cleared whatever its number.
  m->Trace("hideNative", placement);
  m->state.nativeShowing = false;
  m->state.nativePanel.reset();
}

void AdSdk::ShowIcon(GameObject* object, int placement) {
  AdSdkModule* m = Module();
  if (!m) return;
  m->Trace("showIcon", placement, {{"object", NameOf(object)}});
  if (!object) return;
  m->PruneGone();
  auto& icons = m->state.icons;
  // One entry per object: showing an icon again on the same object only changes its placement.
  auto it = std::find_if(icons.begin(), icons.end(),
                         [object](const IconAd& i) { return i.object.get() == object; });
  if (it != icons.end())
    it->placement = placement;
  else
    icons.push_back({Ref<GameObject>(object), placement});
}

void AdSdk::DestroyIcon(GameObject* object, int placement) {
  AdSdkModule* m = Module();
  if (!m) return;
  m->Trace("destroyIcon", placement, {{"object", NameOf(object)}});
  m->PruneGone();
  // Matched by object alone. With a null object nothing is removed, as PruneGone has already taken
  // out the entries with empty references.
  std::erase_if(m->state.icons, [object](const IconAd& i) { return i.object.get() == object; });
}

void AdSdk::LoadRewarded(int placement) {
  AdSdkModule* m = Module();
  if (!m) return;
  m->Trace("loadRewarded", placement);
  RewardedState s = Rewarded(placement);
  // One on its way, ready or playing already: nothing more to fetch.
  if (s == RewardedState::Loading || s == RewardedState::Available || s == RewardedState::Showing)
    return;
  // Reached from Idle or Completed only, so a placement has at most one load timer from here.
  m->SetRewarded(placement, RewardedState::Loading);
  m->timers.push_back(
      {AdSdkModule::Timer::RewardedLoaded, placement, Now() + m->config.rewardedLoadSeconds});
}

void AdSdk::ShowRewarded(int placement) {
  AdSdkModule* m = Module();
  if (!m) return;
  m->Trace("showRewarded", placement);
  // Refused quietly without a ready video, or while another one plays.
  if (Rewarded(placement) != RewardedState::Available || m->state.rewardedShowingPlacement >= 0)
    return;
  m->SetRewarded(placement, RewardedState::Showing);
  m->state.rewardedShowingPlacement = placement;
  m->timers.push_back(
      {AdSdkModule::Timer::RewardedEnd, placement, Now() + m->config.rewardedPlaySeconds});
  m->Notify("onRewardedVideoAdShown");
}

bool AdSdk::IsRewardedAvailable(int placement) {
  AdSdkModule* m = Module();
  if (!m) return false;
  // Each query leaves a trace, unlike Rewarded(), which reads the same state silently.
  m->Trace("isRewardedAvailable", placement);
  return Rewarded(placement) == RewardedState::Available;
}

void AdSdk::OpenRateUs() {
  AdSdkModule* m = Module();
  if (!m) return;
  m->Trace("rateUs", std::nullopt);
  OpenLink(m->config.rateUsLink);
}

void AdSdk::OpenMoreApps() {
  AdSdkModule* m = Module();
  if (!m) return;
  m->Trace("moreApps", std::nullopt);
  OpenLink(m->config.moreAppsLink);
}

// ---- reading the state ----

const AdSdkState& AdSdk::State() {
  static const AdSdkState none;
  AdSdkModule* m = Module();
  if (!m) return none;
  // Reading may thus change the state. The result is a reference to the live state, so later SDK
  // calls show through it.
  m->PruneGone();
  return m->state;
}

RewardedState AdSdk::Rewarded(int placement) {
  AdSdkModule* m = Module();
  if (!m) return RewardedState::Idle;
  // Uses find, not [], so that asking about an unknown placement does not add an entry.
  auto it = m->state.rewarded.find(placement);
  return it == m->state.rewarded.end() ? RewardedState::Idle : it->second;
}

const char* AdSdk::KindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return "banner";
    case AdKind::BigBanner:
      return "big banner";
    case AdKind::Native:
      return "native";
    case AdKind::Icon:
      return "icon";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::RewardedVideo:
      return "rewarded video";
  }
  return "?";
}

float AdSdk::PixelsPerDp(int screenWidth, int screenHeight) {
  // A zero factor makes the default ad slots empty.
  if (screenWidth <= 0 || screenHeight <= 0) return 0;
  // The game's canvases: a 1280 x 720 reference that always fits the screen.
  return Canvas::ScaleFor(static_cast<float>(screenWidth), static_cast<float>(screenHeight),
                          {1280, 720}, ScreenMatchMode::Expand, 0.5f) *
         Config().dpUnits;
}

std::vector<AdPlaceholder> AdSdk::Placeholders(int screenWidth, int screenHeight) {
  std::vector<AdPlaceholder> out;
  // State() has pruned by now, so the native panel and icons below still have their objects.
  // Without a module, both references are to defaults.
  const AdSdkState& s = State();
  const AdSdkConfig& c = Config();
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  const float dp = PixelsPerDp(screenWidth, screenHeight);
  // Whole pixels, so the slot and the picture agree to the pixel.
  auto sized = [dp](Vector2 sizeDp) {
    return Vector2(std::round(sizeDp.x * dp), std::round(sizeDp.y * dp));
  };
  const std::string tag = "TEST AD ";
  if (s.bannerPlacement) {
    const std::string at = "placement " + std::to_string(*s.bannerPlacement);
    if (s.bannerLayout == BannerLayout::Bottom) {
      // The y axis points up: 0 is the bottom edge and h - b.y places a slot at the top. Centring
      // is rounded too: a width of 1280 and a banner of 501 give 389.5, so x is 390.
      const Vector2 b = sized(c.bannerDp);
      out.push_back(
          {AdKind::Banner, tag + "banner " + at, Rect(std::round((w - b.x) / 2), 0, b.x, b.y)});
    } else {
      const Vector2 b = sized(c.bigBannerDp);
      const bool left = s.bannerLayout == BannerLayout::BigTopLeft;
      out.push_back({AdKind::BigBanner,
                     tag + "big banner " + (left ? "top left " : "top right ") + at,
                     Rect(left ? 0 : w - b.x, h - b.y, b.x, b.y)});
    }
  }
  if (s.nativeShowing) {
    Rect r;
    if (auto ui = UiRectOf(s.nativePanel.get())) {
      r = *ui;
    } else {
      const Vector2 n = sized(c.nativeDp);
      r = Rect(std::round((w - n.x) / 2), std::round((h - n.y) / 2), n.x, n.y);
    }
    out.push_back({AdKind::Native,
                   tag + "native placement " + std::to_string(s.nativePlacement) + " in " +
                       NameOf(s.nativePanel.get()),
                   r});
  }
  float stack = 0;  // icons without a UI rectangle line up down the right edge
  for (const IconAd& i : s.icons) {
    Rect r;
    if (auto ui = UiRectOf(i.object.get())) {
      r = *ui;
    } else {
      const Vector2 n = sized(c.iconDp);
      // With h at 720 and icons 100 high, the first sits at y 620 and the next at 520. Icons that
      // have a UI rectangle take no place in this column.
      r = Rect(w - n.x, h - n.y - stack, n.x, n.y);
      stack += n.y;
    }
    out.push_back(
        {AdKind::Icon,
         tag + "icon placement " + std::to_string(i.placement) + " over " + NameOf(i.object.get()),
         r});
  }
  if (s.interstitialShowing)
    out.push_back({AdKind::Interstitial,
                   tag + "interstitial placement " + std::to_string(s.interstitialPlacement),
                   Rect(0, 0, w, h)});
  if (s.rewardedShowingPlacement >= 0)
    out.push_back({AdKind::RewardedVideo,
                   tag + "rewarded video placement " + std::to_string(s.rewardedShowingPlacement),
                   Rect(0, 0, w, h)});
  return out;
}

std::vector<AdPlaceholder> AdSdk::Placeholders() {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return {};
  return Placeholders(e->screenWidth(), e->screenHeight());
}

std::vector<std::string> AdSdk::PlaceholderLabels() {
  std::vector<std::string> out;
  for (const AdPlaceholder& p : Placeholders()) out.push_back(p.label);
  return out;
}

const AdSdkConfig& AdSdk::Config() {
  static const AdSdkConfig defaults;
  AdSdkModule* m = Module();
  return m ? m->config : defaults;
}

void AdSdk::SetConfig(AdSdkConfig config) {
  // Timers already running keep the end time worked out from the earlier settings. Without a
  // module the new config is discarded.
  if (AdSdkModule* m = Module()) m->config = std::move(config);
}

void RegisterAdSdkTypes(Registry& r) {
  r.StaticOp(
      "AdSdk.DismissInterstitial", +[] { AdSdk::DismissInterstitial(); });
  // Read-only views for scenario expectations.
  r.StaticProperty("AdSdk.bannerPlacement", [] {
    // Null stands for no banner, which keeps it apart from placement 0.
    const auto& p = AdSdk::State().bannerPlacement;
    return p ? Json(*p) : Json(nullptr);
  });
  r.StaticProperty("AdSdk.interstitialShowing",
                   [] { return Json(AdSdk::State().interstitialShowing); });
  r.StaticProperty("AdSdk.nativeShowing", [] { return Json(AdSdk::State().nativeShowing); });
  r.StaticProperty("AdSdk.iconCount",
                   [] { return Json(static_cast<int>(AdSdk::State().icons.size())); });
}

}  // namespace engine::sdk

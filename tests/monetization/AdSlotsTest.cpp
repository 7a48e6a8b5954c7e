// The test ad placeholders sit in slots the layout keeps free: on every screen size
// and in every state of the screens that show ads, no banner, icon or native ad
// covers a button or a text, and each lies inside the screen. Interstitials and
// rewarded videos cover the screen on purpose and are left out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/sdk/AdSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiModule.h"
#include "level/GameDialogs.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Rect;
using engine::sdk::AdKind;
using engine::sdk::AdPlaceholder;
using engine::sdk::AdSdk;

struct ScreenSize {
  int w, h;
};
const ScreenSize kSizes[] = {{800, 480},   {1280, 720},  {1920, 1080}, {2340, 1080},
                             {2400, 1080}, {2560, 1440}, {2048, 1536}};

using Steps = std::function<void(testing_support::TestEngine&)>;

struct ScreenState {
  const char* name;
  const char* scene;
  Steps steps;  // after the scene's first second
  bool phone = false;
};

void Press(testing_support::TestEngine& t, const char* name) {
  ASSERT_TRUE(engine::ui::PressButtonNamed(*t, name)) << name;
}

// Play pressed, and a second of play.
void Playing(testing_support::TestEngine& t) {
  Press(t, "PlayButton");
  t.Frames(60);
}

// A level shows no banner while it waits for Play; the small one comes back when a
// dialog closes, so its strip must be free during play.
void PlayWithABanner(testing_support::TestEngine& t) {
  Playing(t);
  AdSdk::ShowBanner(t->activeScene().buildIndex());
}

// The pause dialog and its loading cover bring the big banner.
void Paused(testing_support::TestEngine& t) {
  Playing(t);
  Press(t, "PauseBtn");
  t.Frames(10);
}

// After the break, the pause dialog alone, still with the big banner.
void PausedAfterTheBreak(testing_support::TestEngine& t) {
  Paused(t);
  t.Frames(200);
}

// The result dialogs bring the big banner too.
void Won(testing_support::TestEngine& t) {
  Playing(t);
  ironvale::GameDialogs::instance->Dia_Success();
  t.Frames(10);
}

const ScreenState kStates[] = {
    {"consent, asking", "Consent", nullptr},
    {"consent, agreed", "Consent",
     [](testing_support::TestEngine& t) {
       Press(t, "OK");
       t.Frames(10);
     }},
    {"main menu", "Mainmenu", nullptr},
    {"main menu, confirm exit", "Mainmenu",
     [](testing_support::TestEngine& t) {
       Press(t, "Exit");
       t.Frames(10);
     }},
    {"mode selection", "ModeSelection", nullptr},
    {"mode selection, mission list", "ModeSelection",
     [](testing_support::TestEngine& t) {
       Press(t, "Missions");
       t.Frames(10);
     }},
    {"mode selection, loading", "ModeSelection",
     [](testing_support::TestEngine& t) {
       Press(t, "FreeBattle");
       t.Frames(10);
     }},
    {"mission 1", "Mission 1", nullptr},
    {"mission 1, loading", "Mission 1",
     [](testing_support::TestEngine& t) {
       Press(t, "Level1");
       t.Frames(10);
     }},
    {"mission 2", "Mission 2", nullptr},
    {"mission 3", "Mission 3", nullptr},
    {"mission 4", "Mission 4", nullptr},
    {"mission 4, loading", "Mission 4",
     [](testing_support::TestEngine& t) {
       Press(t, "Level1");
       t.Frames(10);
     }},
    {"first mission level", "GamePlay 7", &PlayWithABanner},
    {"first mission level, phone", "GamePlay 7", &PlayWithABanner, true},
    {"level", "GamePlay", &PlayWithABanner},
    {"level, phone", "GamePlay", &PlayWithABanner, true},
    {"first mission level, paused", "GamePlay 7", &Paused},
    {"first mission level, paused, phone", "GamePlay 7", &PausedAfterTheBreak, true},
    {"level, paused", "GamePlay", &PausedAfterTheBreak},
    {"level, paused, phone", "GamePlay", &Paused, true},
    {"first mission level, won", "GamePlay 7", &Won},
    {"level, won, phone", "GamePlay", &Won, true},
};

bool Overlap(const Rect& a, const Rect& b) {
  // Half a pixel of slack: slots that touch do not collide.
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
  return w > 0.5f && h > 0.5f;
}

// The object the SDK puts this ad over or into (it and its children are the ad's).
engine::GameObject* HostOf(const testing_support::TestEngine&, const AdPlaceholder& ad) {
  const engine::sdk::AdSdkState& s = AdSdk::State();
  if (ad.kind == AdKind::Native) return s.nativePanel.get();
  if (ad.kind == AdKind::Icon)
    for (const auto& i : s.icons)
      if (ad.label.ends_with(" over " + i.object->name())) return i.object.get();
  return nullptr;
}

bool Within(engine::GameObject* go, engine::GameObject* host) {
  for (engine::Transform* t = go ? go->transform() : nullptr; host && t; t = t->parent())
    if (t->gameObject() == host) return true;
  return false;
}

bool Inside(const Rect& in, const Rect& out) {
  return in.xMin() >= out.xMin() - 0.5f && in.yMin() >= out.yMin() - 0.5f &&
         in.xMax() <= out.xMax() + 0.5f && in.yMax() <= out.yMax() + 0.5f;
}

// What a player sees: an element under a later, nearly opaque picture that covers
// it (a dialog's backdrop over the menu) is hidden.
std::vector<engine::UiDrawItem> Visible(const std::vector<engine::UiDrawItem>& items) {
  std::vector<engine::UiDrawItem> out;
  for (size_t i = 0; i < items.size(); ++i) {
    bool covered = false;
    for (size_t j = i + 1; j < items.size() && !covered; ++j)
      covered = items[j].kind == engine::UiDrawItem::Kind::Image && items[j].color.a >= 0.9f &&
                Inside(items[i].rect, items[j].rect);
    if (!covered) out.push_back(items[i]);
  }
  return out;
}

class AdSlots : public ::testing::TestWithParam<ScreenState> {};

TEST_P(AdSlots, NoAdCoversAControlOnAnyScreenSize) {
  const ScreenState& st = GetParam();
  for (const ScreenSize& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    engine::EngineConfig config;
    config.screenWidth = size.w;
    config.screenHeight = size.h;
    if (st.phone) config.platform = engine::RuntimePlatform::Android;
    testing_support::TestEngine t(config);
    ASSERT_TRUE(t->LoadBuildList());
    if (std::string(st.scene) == "GamePlay") ironvale::GlobalScripts::CurrLevelIndex = 10;
    if (std::string(st.scene) == "GamePlay 7")
      engine::PlayerPrefs::SetInt(ironvale::keys::CurrentLevel, 1);
    ASSERT_TRUE(t->LoadSceneNow(st.scene));
    t.Frames(60);
    if (st.steps) st.steps(t);
    AdSdk::DismissInterstitial();
    t.Frames(1);

    std::vector<AdPlaceholder> ads = AdSdk::Placeholders(size.w, size.h);
    std::erase_if(ads, [](const AdPlaceholder& a) {
      return a.kind == AdKind::Interstitial || a.kind == AdKind::RewardedVideo;
    });
    if (std::string(st.scene).starts_with("GamePlay")) {
      EXPECT_FALSE(ads.empty());
    }
    // The scene's small banner may come back at any time (a closed dialog, the
    // facade of the next scene), so its strip stays free in every state.
    if (!AdSdk::State().bannerPlacement) {
      AdSdk::ShowBanner(t->activeScene().buildIndex());
      for (const AdPlaceholder& a : AdSdk::Placeholders(size.w, size.h))
        if (a.kind == AdKind::Banner) ads.push_back(a);
      AdSdk::HideBanner();
    }
    const std::vector<engine::UiDrawItem> items = Visible(engine::ui::CollectUiDrawList(*t));
    for (const AdPlaceholder& ad : ads) {
      SCOPED_TRACE(ad.label);
      const Rect& r = ad.rect;
      EXPECT_GT(r.width, 0);
      EXPECT_GE(r.x, -0.5f);
      EXPECT_GE(r.y, -0.5f);
      EXPECT_LE(r.xMax(), size.w + 0.5f);
      EXPECT_LE(r.yMax(), size.h + 0.5f);
      engine::GameObject* host = HostOf(t, ad);
      for (const engine::UiDrawItem& item : items) {
        engine::GameObject* go = engine::GameObject::Find(item.object);
        if (item.color.a < 0.05f || Within(go, host)) continue;
        const bool text = item.kind == engine::UiDrawItem::Kind::Text && !item.text.empty();
        const bool button = item.kind == engine::UiDrawItem::Kind::Image && go &&
                            go->GetComponent<engine::Button>() != nullptr;
        if (!text && !button) continue;
        EXPECT_FALSE(Overlap(r, item.rect))
            << st.name << ": " << (text ? "text " : "button ") << item.object << " at ["
            << item.rect.x << ", " << item.rect.y << ", " << item.rect.width << ", "
            << item.rect.height << "] under the ad at [" << r.x << ", " << r.y << ", " << r.width
            << ", " << r.height << "]";
      }
    }
    ironvale::GlobalScripts::CurrLevelIndex = 0;
    engine::Time::SetTimeScale(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, AdSlots, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<ScreenState>& i) {
                           std::string n = i.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace

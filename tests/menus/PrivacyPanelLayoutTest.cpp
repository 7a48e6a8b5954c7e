// The privacy policy, on the consent screen and behind the main menu's Privacy
// button, reads in full on every screen shape: it scrolls inside a viewport that
// clips it, grows with the text, and its Close button stays outside the scrolled
// area, never over the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/Privacy_PolicyUIText.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiModule.h"
#include "state/Keys.h"
#include "tests/support/Readability.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Rect;

struct Size {
  int w, h;
};
const std::vector<Size> kScreens = {{800, 480},   {1280, 720},  {1920, 1080},
                                    {2340, 1080}, {2560, 1440}, {2048, 1536}};

struct Screen {
  const char* name;
  int buildIndex;
  int consent;             // stored "ConsentAd"
  const char* openButton;  // what a player taps to read the policy
};

class PrivacyPanelLayout : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    ironvale::Privacy_PolicyUIText::check = false;
    ironvale::Privacy_PolicyUIText::result.clear();
    ASSERT_TRUE(te->LoadBuildList());
  }
  void TearDown() override {
    ironvale::Privacy_PolicyUIText::check = false;
    ironvale::Privacy_PolicyUIText::result.clear();
  }
  Rect RectOf(const std::string& name) {
    engine::GameObject* go = te.Object(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? engine::ui::GeometryOf(go->transform()).rect : Rect();
  }
  engine::UiDrawItem PolicyItem() {
    for (const auto& item : engine::ui::CollectUiDrawList(*te))
      if (item.object == "PolicyText") return item;
    ADD_FAILURE() << "the policy text is not drawn";
    return {};
  }
  testing_support::TestEngine te;
};

bool Disjoint(const Rect& a, const Rect& b) {
  return a.xMax() <= b.xMin() || b.xMax() <= a.xMin() || a.yMax() <= b.yMin() ||
         b.yMax() <= a.yMin();
}

TEST_P(PrivacyPanelLayout, ThePolicyScrollsInsideItsPanelAndCloseStaysClear) {
  const Screen& s = GetParam();
  engine::PlayerPrefs::SetInt(ironvale::keys::ConsentAd, s.consent);
  ASSERT_TRUE(te->LoadSceneNow(s.buildIndex));
  te.Frames(3);  // the consent pictures arrive a frame after their fetch
  ASSERT_TRUE(engine::ui::PressButtonNamed(*te, s.openButton));
  te.Frames(2);
  auto* view = te.Object("PolicyScroll")->GetComponent<engine::ScrollView>();
  ASSERT_NE(view, nullptr);
  const std::string& policy = te.Object("PolicyText")->GetComponent<engine::Text>()->text;
  ASSERT_GT(policy.size(), 1000u) << "the policy text was not read";

  for (const Size& size : kScreens) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    te->SetScreenSize(size.w, size.h);
    view->SetVerticalNormalizedPosition(1);
    te.Frames(2);
    const Rect viewport = RectOf("PolicyViewport");
    const Rect close = RectOf("PrivacyClose");
    EXPECT_TRUE(Disjoint(close, RectOf("PolicyScroll"))) << "Close is over the scrolled area";
    EXPECT_TRUE(Disjoint(RectOf("PrivacyTitle"), RectOf("PolicyScroll")));

    // The text starts at the viewport's top, is clipped to it and is longer than it.
    engine::UiDrawItem item = PolicyItem();
    ASSERT_TRUE(item.clipped);
    EXPECT_EQ(item.clip, viewport);
    EXPECT_NEAR(item.rect.yMax(), viewport.yMax(), 1.0f);
    EXPECT_GT(item.rect.height, viewport.height);
    testing_support::Readability r = testing_support::CheckReadability(*te);
    EXPECT_EQ(r.problems, std::vector<std::string>{});
    EXPECT_TRUE(Shows(r, "Privacy policy"));
    EXPECT_TRUE(Shows(r, "Close"));

    // The wheel over the text brings its end into view, and it stays readable there.
    te->inputFeed().SetMousePosition(viewport.center());
    const int notches = static_cast<int>(item.rect.height / view->scrollSensitivity) + 2;
    for (int i = 0; i < notches; ++i) {
      te->inputFeed().AddScroll({0, -1});
      te.Frames(1);
    }
    te.Frames(60);  // an elastic pull past the end springs back
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.0f, 1e-3);
    item = PolicyItem();
    EXPECT_NEAR(item.rect.yMin(), viewport.yMin(), 1.0f) << "the end of the text is not in view";
    r = testing_support::CheckReadability(*te);
    EXPECT_EQ(r.problems, std::vector<std::string>{});
  }

  // Close still closes, from any screen.
  ASSERT_TRUE(engine::ui::PressButtonNamed(*te, "PrivacyClose"));
  EXPECT_FALSE(te.Object("PrivacyPanel")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Screens, PrivacyPanelLayout,
                         ::testing::Values(Screen{"Consent", 0, 0, "PrivacyOpen"},
                                           Screen{"MainMenu", 1, 1, "Privacy"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

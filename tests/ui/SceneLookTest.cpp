// Every screen of the game has the same finished look: the buttons a player sees are
// rounded (sliced) pictures, and an icon beside a button's label stays inside the
// button and clear of the label's text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiLayout.h"
#include "tests/support/TestEngine.h"

using engine::GameObject;
using engine::Rect;

namespace {

struct Screen {
  const char* scene;
  int width, height;
};

const Screen kScreens[] = {
    {"Consent", 1280, 720},   {"Mainmenu", 1280, 720},   {"ModeSelection", 1024, 768},
    {"Mission 1", 1280, 720}, {"Mission 2", 2340, 1080}, {"Mission 3", 1600, 720},
    {"Mission 4", 1280, 720}, {"GamePlay 7", 1600, 720}, {"CharacterSelection", 1280, 720},
    {"GamePlay", 2340, 1080}, {"SpinWheel", 1024, 768},
};

// The consent stand-in page keeps two plain rectangles: a player clicks where their
// own flat body is drawn.
bool KeptPlain(const std::string& name) { return name == "PlainBox" || name == "PlainOK"; }

bool Inside(const Rect& in, const Rect& out) {
  return in.xMin() >= out.xMin() - 0.5f && in.xMax() <= out.xMax() + 0.5f &&
         in.yMin() >= out.yMin() - 0.5f && in.yMax() <= out.yMax() + 0.5f;
}

class SceneLook : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    engine::EngineConfig config;
    config.screenWidth = GetParam().width;
    config.screenHeight = GetParam().height;
    te.emplace(config);
    ASSERT_TRUE((*te)->LoadBuildList());
    ASSERT_TRUE((*te)->LoadSceneNow(std::string(GetParam().scene)));
    engine::ui::LayoutAll(te->get());
  }
  std::vector<GameObject*> Objects() { return (*te)->activeScene().AllObjectsInOrder(); }
  static Rect RectOf(const GameObject* go) { return engine::ui::GeometryOf(go->transform()).rect; }
  std::optional<testing_support::TestEngine> te;
};

TEST_P(SceneLook, VisibleButtonsAreSlicedPictures) {
  int seen = 0;
  for (GameObject* go : Objects()) {
    auto* button = go->GetComponent<engine::Button>();
    auto* image = go->GetComponent<engine::Image>();
    if (!button || !image || image->color.a == 0 || KeptPlain(go->name())) continue;
    ++seen;
    EXPECT_FALSE(image->sprite.empty()) << go->name();
    EXPECT_EQ(image->type, engine::ImageType::Sliced) << go->name();
    EXPECT_FALSE(button->pressedSprite.empty()) << go->name();
  }
  EXPECT_GT(seen, 0);
}

TEST_P(SceneLook, ButtonIconsSitInsideTheButtonBesideTheLabelText) {
  int icons = 0;
  for (GameObject* go : Objects()) {
    const std::string& name = go->name();
    const std::string suffix = " Icon";
    if (name.size() <= suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    engine::Transform* parent = go->transform()->parent();
    ++icons;
    ASSERT_NE(parent, nullptr) << name;
    ASSERT_NE(parent->gameObject()->GetComponent<engine::Button>(), nullptr) << name;
    const Rect icon = RectOf(go);
    EXPECT_TRUE(Inside(icon, RectOf(parent->gameObject()))) << name;
    for (int i = 0; i < parent->childCount(); ++i) {
      GameObject* child = parent->GetChild(i)->gameObject();
      auto* text = child->GetComponent<engine::Text>();
      if (!text || text->color.a == 0) continue;
      // The label's text is centred in its rectangle: its left edge lies half the
      // text's width left of the centre.
      const Rect label = RectOf(child);
      const float scale =
          label.height / child->GetComponent<engine::RectTransform>()->rect().height;
      const float width =
          engine::ui::LayoutText(text->text, text->supportRichText, text->fontSize, text->color,
                                 scale, 0, engine::ui::CurrentTextMetrics())
              .width;
      EXPECT_LE(icon.xMax(), label.center().x - width / 2)
          << name << " reaches into " << text->text;
    }
  }
  // Every screen but the consent page has a Back, Play or Settings button.
  if (std::string(GetParam().scene) != "Consent") {
    EXPECT_GT(icons, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, SceneLook, ::testing::ValuesIn(kScreens), [](const auto& i) {
  std::string n = i.param.scene;
  for (char& c : n)
    if (c == ' ') c = '_';
  return n;
});

}  // namespace

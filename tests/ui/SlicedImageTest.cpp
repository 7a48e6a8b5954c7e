// What the draw list holds for sliced images, text effects and held buttons.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

using engine::GameObject;
using engine::Rect;
using engine::UiDrawItem;
using testing_support::TestEngine;

namespace {

// A 1280 x 720 screen under a 1280 x 720 canvas: one UI unit per pixel.
class DrawEffects : public ::testing::Test {
 public:
  void SetUp() override { canvas = ui_test::MakeCanvas("Canvas"); }
  std::vector<UiDrawItem> ItemsOf(const std::string& name) {
    std::vector<UiDrawItem> out;
    for (const UiDrawItem& item : engine::ui::CollectUiDrawList(*te))
      if (item.object == name) out.push_back(item);
    return out;
  }
  // A sliced image of a 64 x 32 picture with borders left 8, bottom 4, right 16, top 12.
  engine::Image* SlicedBox(Rect r) {
    GameObject* go = ui_test::MakeBox("Box", canvas, r);
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Create(engine::Texture2D(64, 32), Rect(0, 0, 64, 32));
    image->type = engine::ImageType::Sliced;
    image->border = {8, 4, 16, 12};
    return image;
  }
  TestEngine te;
  GameObject* canvas = nullptr;
};

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

struct SliceCase {
  const char* name;
  Rect box;            // the element, UI units = pixels
  float multiplier;    // pixelsPerUnitMultiplier
  float xs[4], ys[4];  // expected cuts on the screen
};

// Texture cuts are the same in every case: 8 and 48 of 64 across, 4 and 20 of 32 up.
const float kUs[4] = {0, 8 / 64.f, 48 / 64.f, 1};
const float kVs[4] = {0, 4 / 32.f, 20 / 32.f, 1};

const SliceCase kSlices[] = {
    {"RoomForEverything", {100, 50, 200, 80}, 1, {100, 108, 284, 300}, {50, 54, 118, 130}},
    // Two picture pixels a unit: the borders show at half size.
    {"HalfSizeBorders", {100, 50, 200, 80}, 2, {100, 104, 292, 300}, {50, 52, 124, 130}},
    // 12 wide for 24 of borders, 8 high for 16: both pairs shrink by half, no middle.
    {"SmallerThanItsBorders", {10, 20, 12, 8}, 1, {10, 14, 14, 22}, {20, 22, 22, 28}},
};

class Slices : public DrawEffects, public ::testing::WithParamInterface<SliceCase> {};

TEST_P(Slices, NinePiecesWithTheirRectanglesAndTextureCoordinates) {
  const SliceCase& sc = GetParam();
  engine::Image* image = SlicedBox(sc.box);
  image->pixelsPerUnitMultiplier = sc.multiplier;
  image->color = {0.2f, 0.4f, 0.6f, 1};
  const std::vector<UiDrawItem> items = ItemsOf("Box");
  // Pieces of zero width are left out (the middle column of a shrunk box).
  std::vector<std::pair<int, int>> expected;
  auto add = [&](int i, int j) {
    if (sc.xs[i + 1] > sc.xs[i] && sc.ys[j + 1] > sc.ys[j]) expected.push_back({i, j});
  };
  add(1, 1);  // the middle first
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (i != 1 || j != 1) add(i, j);
  ASSERT_EQ(items.size(), expected.size());
  for (size_t k = 0; k < items.size(); ++k) {
    const auto [i, j] = expected[k];
    SCOPED_TRACE("piece " + std::to_string(i) + "," + std::to_string(j));
    const UiDrawItem& p = items[k];
    EXPECT_EQ(p.kind, UiDrawItem::Kind::Image);
    EXPECT_EQ(p.color, image->color);
    const Rect want(sc.xs[i], sc.ys[j], sc.xs[i + 1] - sc.xs[i], sc.ys[j + 1] - sc.ys[j]);
    ExpectRect(p.rect, want, "rect");
    EXPECT_NEAR(p.corners[0].x, want.x, 1e-3);
    EXPECT_NEAR(p.corners[0].y, want.y, 1e-3);
    EXPECT_NEAR(p.corners[2].x, want.xMax(), 1e-3);
    EXPECT_NEAR(p.corners[2].y, want.yMax(), 1e-3);
    ExpectRect(p.uv, Rect(kUs[i], kVs[j], kUs[i + 1] - kUs[i], kVs[j + 1] - kVs[j]), "uv");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Slices, ::testing::ValuesIn(kSlices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawEffects, ASimpleImageIsOneItemShowingTheWholePicture) {
  engine::Image* image = SlicedBox({100, 50, 200, 80});
  image->type = engine::ImageType::Simple;
  const std::vector<UiDrawItem> items = ItemsOf("Box");
  ASSERT_EQ(items.size(), 1u);
  ExpectRect(items[0].rect, {100, 50, 200, 80}, "rect");
  ExpectRect(items[0].uv, {0, 0, 1, 1}, "uv");
  // A run-time sprite showing part of its texture shows that part.
  image->sprite = engine::Sprite::Create(engine::Texture2D(64, 32), Rect(16, 8, 32, 16));
  ExpectRect(ItemsOf("Box").at(0).uv, {0.25f, 0.25f, 0.5f, 0.5f}, "sprite uv");
}

TEST_F(DrawEffects, WithoutItsMiddleASlicedImageIsAFrame) {
  SlicedBox({100, 50, 200, 80})->fillCenter = false;
  const std::vector<UiDrawItem> items = ItemsOf("Box");
  ASSERT_EQ(items.size(), 8u);
  ExpectRect(items[0].rect, {100, 50, 8, 4}, "bottom-left first");
}

TEST_F(DrawEffects, ARotatedSlicedImageTurnsItsPiecesWithIt) {
  engine::Image* image = SlicedBox({100, 50, 200, 80});
  image->gameObject()->transform()->SetLocalEulerAngles({0, 0, 90});
  const std::vector<UiDrawItem> items = ItemsOf("Box");
  ASSERT_EQ(items.size(), 9u);
  // The bottom-left piece (8 x 4) turned a quarter about the pivot (the corner
  // (100, 50)): it now runs up from there 8 high and 4 to the left.
  const UiDrawItem& bl = items[1];
  EXPECT_NEAR(bl.corners[0].x, 100, 1e-3);
  EXPECT_NEAR(bl.corners[0].y, 50, 1e-3);
  EXPECT_NEAR(bl.corners[2].x, 96, 1e-3);
  EXPECT_NEAR(bl.corners[2].y, 58, 1e-3);
}

struct EffectCase {
  const char* name;
  bool outline;
  std::vector<engine::Vector2> offsets;  // pixels, in draw order
};

const EffectCase kEffects[] = {
    {"Shadow", false, {{2, -3}}},
    {"Outline", true, {{2, -3}, {2, 3}, {-2, -3}, {-2, 3}}},
};

class Effects : public DrawEffects, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(Effects, CopiesInTheEffectColourBehindTheTextAtTheOffsets) {
  const EffectCase& ec = GetParam();
  GameObject* go = ui_test::MakeBox("Timer", canvas, {400, 300, 200, 50});
  auto* text = go->AddComponent<engine::Text>();
  text->text = "<color=red>0</color>:42";
  text->fontSize = 30;
  text->color = {1, 1, 1, 0.5f};
  engine::Shadow* fx =
      ec.outline ? go->AddComponent<engine::Outline>() : go->AddComponent<engine::Shadow>();
  fx->effectColor = {0, 0, 0, 0.8f};
  fx->effectDistance = {2, -3};
  const std::vector<UiDrawItem> items = ItemsOf("Timer");
  ASSERT_EQ(items.size(), ec.offsets.size() + 1);
  for (size_t i = 0; i < ec.offsets.size(); ++i) {
    SCOPED_TRACE(i);
    const UiDrawItem& copy = items[i];
    EXPECT_EQ(copy.kind, UiDrawItem::Kind::TextEffect);
    EXPECT_EQ(copy.text, "0:42");  // the markup's colours would hide the effect's
    EXPECT_EQ(copy.fontSize, 30);
    EXPECT_NEAR(copy.color.a, 0.4f, 1e-5);  // fades with the text's own alpha
    EXPECT_EQ(copy.color.r, 0);
    ExpectRect(copy.rect, Rect(400 + ec.offsets[i].x, 300 + ec.offsets[i].y, 200, 50), "rect");
  }
  const UiDrawItem& last = items.back();
  EXPECT_EQ(last.kind, UiDrawItem::Kind::Text);
  EXPECT_EQ(last.text, "<color=red>0</color>:42");
  ExpectRect(last.rect, {400, 300, 200, 50}, "the text itself");
  // Switched off, the copies go.
  fx->SetEnabled(false);
  EXPECT_EQ(ItemsOf("Timer").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, Effects, ::testing::ValuesIn(kEffects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawEffects, TheDistanceIsInCanvasUnits) {
  te->SetScreenSize(2560, 1440);  // two pixels a unit
  GameObject* go = ui_test::MakeBox("Score", canvas, {10, 10, 100, 40});
  go->AddComponent<engine::Text>()->text = "12";
  go->AddComponent<engine::Shadow>()->effectDistance = {1, -1};
  const std::vector<UiDrawItem> items = ItemsOf("Score");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_NEAR(items[0].rect.x - items[1].rect.x, 2, 1e-3);
  EXPECT_NEAR(items[0].rect.y - items[1].rect.y, -2, 1e-3);
}

TEST_F(DrawEffects, AHeldButtonIsDrawnPressedUntilThePointerLeavesOrLifts) {
  GameObject* go = ui_test::MakeBox("Go", canvas, {100, 100, 200, 100});
  go->AddComponent<engine::Image>()->color = {1, 1, 1, 1};
  auto* button = go->AddComponent<engine::Button>();
  button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
  button->pressedScale = 0.9f;
  button->pressedSprite.path = "assets/ui/button_pressed.png";
  GameObject* label = ui_test::MakeBox("Go Label", go, {0, 0, 200, 100});
  label->AddComponent<engine::Text>()->text = "Go";
  te.Frames(1);
  te->inputFeed().SetTouch(0, engine::TouchPhase::Began, {200, 150});
  te.Frames(1);
  std::vector<UiDrawItem> items = ItemsOf("Go");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NEAR(items[0].color.r, 0.5f, 1e-5);
  ExpectRect(items[0].rect, {110, 105, 180, 90}, "shrunk about the centre");
  EXPECT_EQ(items[0].sprite, "assets/ui/button_pressed.png");
  const UiDrawItem text = ItemsOf("Go Label").at(0);
  ExpectRect(text.rect, {110, 105, 180, 90}, "the label with it");
  EXPECT_NEAR(text.scale, 0.9f, 1e-5);
  // Slid off: drawn as it is again (and no click).
  te->inputFeed().SetTouch(0, engine::TouchPhase::Moved, {600, 600});
  te.Frames(1);
  EXPECT_EQ(ItemsOf("Go").at(0).color.r, 1);
  ExpectRect(ItemsOf("Go").at(0).rect, {100, 100, 200, 100}, "back");
  te->inputFeed().SetTouch(0, engine::TouchPhase::Ended, {600, 600});
  te.Frames(1);
  EXPECT_EQ(button->clickCount(), 0);
  // Not interactable: never pressed.
  button->interactable = false;
  te->inputFeed().SetTouch(0, engine::TouchPhase::Began, {200, 150});
  te.Frames(1);
  EXPECT_EQ(ItemsOf("Go").at(0).color.r, 1);
}

}  // namespace

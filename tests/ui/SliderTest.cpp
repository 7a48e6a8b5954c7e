// Sliders: pointer presses and drags set the value (range, whole numbers,
// direction, rotation), the fill and handle follow it, and onValueChanged reaches
// its scene bindings and code listeners.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Registry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiModule.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Slider;
using engine::SliderDirection;
using engine::TouchPhase;
using engine::Vector2;
using testing_support::TestEngine;

namespace {

// A 200 x 20 slider with its bottom-left corner at (100, 100) on a 1:1 canvas;
// the fill and the 20-unit handle are children of the slider itself.
struct SliderRig {
  // The slider is anchored to the canvas's bottom-left corner and placed by its centre, so it
  // covers x 100 to 300 and y 100 to 120. Fill and handle start with both x anchors at 0 and y
  // stretched over the full height. UpdateVisuals then moves them to the value, so fillRect and
  // handleRect have to be assigned before it.
  explicit SliderRig(GameObject* canvas, float rotationZ = 0) {
    ui_test::RectSetup s;
    s.anchorMin = s.anchorMax = {0, 0};
    s.pos = {200, 110};  // centre
    s.size = {200, 20};
    s.rotationZ = rotationZ;
    root = ui_test::MakeElement("Slider", canvas, s);
    root->AddComponent<engine::Image>();
    ui_test::RectSetup f;
    f.anchorMin = {0, 0};
    f.anchorMax = {0, 1};
    f.size = {0, 0};
    fill = ui_test::MakeElement("Fill", root, f)->GetComponent<RectTransform>();
    fill->gameObject()->AddComponent<engine::Image>();
    ui_test::RectSetup h;
    h.anchorMin = {0, 0};
    h.anchorMax = {0, 1};
    // The x anchors coincide, so this 20 is the handle's width; y is stretched, where 0 means
    // exactly the track's height.
    h.size = {20, 0};
    handle = ui_test::MakeElement("Handle", root, h)->GetComponent<RectTransform>();
    handle->gameObject()->AddComponent<engine::Image>();
    slider = root->AddComponent<Slider>();
    slider->fillRect = engine::Ref<RectTransform>(fill);
    slider->handleRect = engine::Ref<RectTransform>(handle);
    slider->UpdateVisuals();
  }
  GameObject* root;
  RectTransform* fill;
  RectTransform* handle;
  Slider* slider;
};

class Sliders : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = ui_test::MakeCanvas("Canvas", 0, {1280, 720});
    rig = std::make_unique<SliderRig>(canvas);
    // Records what code listeners receive. SetValueWithoutNotify bypasses it, so a test can place
    // the slider without adding an entry.
    rig->slider->AddListener([this](float v) { seen.push_back(v); });
    te.Frames(1);
  }
  // Puts finger 0 at a screen point and runs one frame, so the slider has handled that phase when
  // the caller reads its value.
  void Touch(TouchPhase phase, Vector2 p) {
    te->inputFeed().SetTouch(0, phase, p);
    te.Frames(1);
  }
  TestEngine te;
  GameObject* canvas = nullptr;
  std::unique_ptr<SliderRig> rig;
  std::vector<float> seen;
};

struct PressCase {
  const char* name;
  float min, max;
  bool whole;
  SliderDirection direction;
  float x;  // screen x of a press on the slider's middle line
  float expected;
};

// The value is the pointer's fraction of the 200-unit track, mapped to the range. x = 150 gives 50
// / 200 = 0.25, and RightToLeft turns that into 0.75. In the range case 250 gives 0.75, so -10 +
// 0.75 * 40 = 20. With whole numbers on 0 to 10, 163 gives 3.15 and rounds to 3, 250 gives 7.5 and
// rounds to 8, 150 gives 2.5 and rounds to 2.
TEST_F(Sliders, APressMovesTheValueToThePointer) {
  const PressCase cases[] = {
      {"quarter", 0, 1, false, SliderDirection::LeftToRight, 150, 0.25f},
      {"right to left", 0, 1, false, SliderDirection::RightToLeft, 150, 0.75f},
      {"range", -10, 30, false, SliderDirection::LeftToRight, 250, 20.0f},
      {"whole rounds down", 0, 10, true, SliderDirection::LeftToRight, 163, 3.0f},
      {"whole, half rounds to even", 0, 10, true, SliderDirection::LeftToRight, 250, 8.0f},
      {"whole, another half", 0, 10, true, SliderDirection::LeftToRight, 150, 2.0f},
      {"left end", 0, 1, false, SliderDirection::LeftToRight, 100, 0.0f},
      {"right end", 0, 1, false, SliderDirection::LeftToRight, 300, 1.0f},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    Slider* s = rig->slider;
    s->minValue = c.min;
    s->maxValue = c.max;
    s->wholeNumbers = c.whole;
    s->direction = c.direction;
    // Starts at min, or at max where min is the expected answer (the left end case), so a press
    // that did nothing fails the check.
    s->SetValueWithoutNotify(c.expected == c.min ? c.max : c.min);  // away from the answer
    Touch(TouchPhase::Began, {c.x, 110});
    Touch(TouchPhase::Ended, {c.x, 110});
    EXPECT_FLOAT_EQ(s->value(), c.expected);
  }
}

TEST_F(Sliders, DraggingFollowsThePointerFromTheFirstMoveAndClampsAtTheEnds) {
  Touch(TouchPhase::Began, {150, 110});
  EXPECT_FLOAT_EQ(rig->slider->value(), 0.25f);
  Touch(TouchPhase::Moved, {155, 112});  // well under the 10-pixel drag threshold
  EXPECT_FLOAT_EQ(rig->slider->value(), 0.275f);
  // Only the distance along the track counts: (240 - 100) / 200 = 0.7, whatever y is.
  Touch(TouchPhase::Moved, {240, 160});  // off the slider: still ours
  EXPECT_FLOAT_EQ(rig->slider->value(), 0.7f);
  Touch(TouchPhase::Moved, {900, 110});
  EXPECT_FLOAT_EQ(rig->slider->value(), 1.0f);
  Touch(TouchPhase::Moved, {-50, 110});
  EXPECT_FLOAT_EQ(rig->slider->value(), 0.0f);
  Touch(TouchPhase::Ended, {-50, 110});
  // The press notifies as well as the moves, with values already clamped; releasing at the last
  // point adds no sixth entry.
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.275f, 0.7f, 1.0f, 0.0f}));
}

TEST_F(Sliders, GrabbingTheHandleOffCentreDoesNotMakeItJump) {
  rig->slider->SetValueWithoutNotify(0.5f);  // handle centre at x = 200
  te.Frames(1);
  // The press is 6 units right of the handle's centre but still on the handle, so the value stays
  // at 0.5 instead of going to 0.53.
  Touch(TouchPhase::Began, {206, 110});
  EXPECT_FLOAT_EQ(rig->slider->value(), 0.5f);
  // The 6-unit offset is kept during the drag: 226 - 6 = 220, and (220 - 100) / 200 = 0.6.
  Touch(TouchPhase::Moved, {226, 110});
  EXPECT_FLOAT_EQ(rig->slider->value(), 0.6f);
  Touch(TouchPhase::Ended, {226, 110});
}

TEST_F(Sliders, ARotatedSliderMeasuresAlongItsOwnAxis) {
  // Both sliders share the centre (200, 110), so the upright one is hidden to leave the press to
  // the turned one.
  rig->root->SetActive(false);
  SliderRig turned(canvas, 90);  // centre (200, 110), now running from y = 10 up to y = 210
  te.Frames(1);
  // (160 - 10) / 200 = 0.75 along the turned track. The check allows a small tolerance for
  // rounding in the rotation.
  Touch(TouchPhase::Began, {200, 160});
  Touch(TouchPhase::Ended, {200, 160});
  EXPECT_NEAR(turned.slider->value(), 0.75f, 1e-4f);
}

// At 0.3 the forward directions fill from 0 to 0.3. The reversed ones fill from 1 - 0.3 = 0.7 to
// 1, with the handle at 0.7. Both handle anchors sit at the same point, so the handle moves
// without stretching.
TEST_F(Sliders, FillAndHandleFollowTheValueInEachDirection) {
  struct Case {
    SliderDirection d;
    float fillMin, fillMax, handleAt;
    int axis;
  } cases[] = {{SliderDirection::LeftToRight, 0, 0.3f, 0.3f, 0},
               {SliderDirection::RightToLeft, 0.7f, 1, 0.7f, 0},
               {SliderDirection::BottomToTop, 0, 0.3f, 0.3f, 1},
               {SliderDirection::TopToBottom, 0.7f, 1, 0.7f, 1}};
  for (const Case& c : cases) {
    // Undoes the anchors left by the previous case, which may have driven the other axis.
    rig->fill->anchorMin = {0, 0};
    rig->fill->anchorMax = {0, 1};
    rig->slider->direction = c.d;
    rig->slider->SetValue(0.3f);
    // From the second case on the value is already 0.3 and only the direction differs, so the
    // visuals are refreshed explicitly.
    rig->slider->UpdateVisuals();
    const auto axis = [&](Vector2 v) { return c.axis == 0 ? v.x : v.y; };
    EXPECT_FLOAT_EQ(axis(rig->fill->anchorMin), c.fillMin);
    EXPECT_FLOAT_EQ(axis(rig->fill->anchorMax), c.fillMax);
    EXPECT_FLOAT_EQ(axis(rig->handle->anchorMin), c.handleAt);
    EXPECT_FLOAT_EQ(axis(rig->handle->anchorMax), c.handleAt);
  }
  // On screen: the handle's centre sits at 30% of the track.
  rig->slider->direction = SliderDirection::LeftToRight;
  // The vertical cases moved the handle's y anchors; this puts back the full-height layout of a
  // horizontal slider.
  rig->handle->anchorMin = {0, 0};
  rig->handle->anchorMax = {0, 1};
  rig->slider->SetValue(0.6f);
  engine::Vector3 corners[4];
  rig->handle->GetWorldCorners(corners);
  // Corners 0 and 2 are opposite, so their mean is the centre: 100 + 0.6 * 200 = 220. No frame
  // runs in between, so SetValue itself has to move the handle.
  EXPECT_FLOAT_EQ((corners[0].x + corners[2].x) / 2, 220.0f);
}

TEST_F(Sliders, ValueChangesNotifyOnceAndOnlyWhenTheValueMoves) {
  Slider* s = rig->slider;
  s->SetValue(0.4f);
  s->SetValue(0.4f);
  s->SetValue(7.0f);  // clamped to 1
  s->SetValue(9.0f);  // still 1
  s->SetValueWithoutNotify(0.2f);
  s->SetNormalizedValue(0.5f);
  // The repeated 0.4 and the 9, clamped to the 1 already held, are silent, and so is the 0.2. The
  // 0.5 is reported because it differs from that 0.2.
  EXPECT_EQ(seen, (std::vector<float>{0.4f, 1.0f, 0.5f}));
  EXPECT_FLOAT_EQ(s->value(), 0.5f);
}

TEST_F(Sliders, NotInteractableSlidersIgnoreThePointer) {
  struct Case {
    const char* name;
    // One switch is off in each case, so either one alone has to block the pointer. If it failed
    // to, the press would give 0.25 and the drag 0.1.
    bool flag;
    bool group;
  } cases[] = {{"own flag off", false, true}, {"canvas group off", true, false}};
  auto* group = canvas->AddComponent<engine::CanvasGroup>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig->slider->interactable = c.flag;
    group->interactable = c.group;
    rig->slider->SetValueWithoutNotify(0.5f);
    Touch(TouchPhase::Began, {150, 110});
    Touch(TouchPhase::Moved, {120, 110});
    Touch(TouchPhase::Ended, {120, 110});
    EXPECT_FLOAT_EQ(rig->slider->value(), 0.5f);
  }
  EXPECT_TRUE(seen.empty());
}

TEST_F(Sliders, ACanvasGroupsAlphaFadesTheSlidersImages) {
  auto* group = canvas->AddComponent<engine::CanvasGroup>();
  group->alpha = 0.25f;
  int images = 0;
  for (const engine::UiDrawItem& item : engine::ui::CollectUiDrawList(te.get())) {
    ++images;
    EXPECT_FLOAT_EQ(item.color.a, 0.25f) << item.object;
  }
  // Background, fill and handle. The count also keeps the loop from passing on an empty list.
  EXPECT_EQ(images, 3);
}

// ---- scene files ----

struct SliderProbe : engine::Component {
  std::vector<std::string> calls;
  // Four characters keep two decimals of a one-digit value: 3.000000 becomes "3.00".
  void Level(float v) { calls.push_back("Level " + std::to_string(v).substr(0, 4)); }
  void Ping() { calls.push_back("Ping"); }
  void Say(std::string s) { calls.push_back("Say " + s); }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
};

TEST(SliderScene, BindingsGetTheValueWhenTheirOperationTakesAFloat) {
  // The registry outlives this test, so a repeated run in the same process must not register the
  // type again.
  if (!engine::Registry::Get().Has("SliderProbe"))
    engine::Registry::Get()
        .Component<SliderProbe>("SliderProbe")
        .Op("Level", &SliderProbe::Level)
        .Op("Ping", &SliderProbe::Ping)
        .Op("Say", &SliderProbe::Say)
        .Op("Count", &SliderProbe::Count);
  auto dir = testing_support::MakeTempDir("slider-scene");
  std::filesystem::create_directories(dir / "scenes");
  // The value comes before the range it needs: the order of fields does not matter.
  std::ofstream(dir / "scenes" / "s.json") << R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Zoom", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 20]},
        {"type": "Slider", "value": 4, "minValue": 1, "maxValue": 5, "wholeNumbers": true,
         "direction": "RightToLeft",
         "onValueChanged": [
           {"target": "#probe", "component": "SliderProbe", "operation": "Level"},
           {"target": "#probe", "component": "SliderProbe", "operation": "Ping"},
           {"target": "#probe", "component": "SliderProbe", "operation": "Say"},
           {"target": "#probe", "component": "SliderProbe", "operation": "Level", "argument": "0.5"},
           {"target": "#probe", "component": "SliderProbe", "operation": "Count", "argument": "7"}]}]}]},
    {"id": "probe", "name": "Probe", "components": [{"type": "SliderProbe"}]}]})";
  engine::EngineConfig cfg;
  cfg.contentDir = dir;
  {
    // The inner block ends the engine before its content directory is removed.
    TestEngine te(cfg);
    ASSERT_TRUE(te->LoadSceneNow("scenes/s.json")) << ::testing::PrintToString(te.log().Errors());
    te.Frames(1);
    auto* s = GameObject::Find("Zoom")->GetComponent<Slider>();
    // Clamped to the default 0 to 1 range before minValue and maxValue applied, this would be 1.
    EXPECT_FLOAT_EQ(s->value(), 4.0f);
    EXPECT_EQ(s->direction, SliderDirection::RightToLeft);
    auto* probe = GameObject::Find("Probe")->GetComponent<SliderProbe>();
    // Loading a scene value does not run the bindings.
    EXPECT_TRUE(probe->calls.empty());
    // Centred on the 1280 x 720 screen: x = 640 is the middle, 3 on a 1-5 range.
    te->inputFeed().ClickMouse(0, {640, 360});
    te.Frames(2);
    EXPECT_FLOAT_EQ(s->value(), 3.0f);
    // Bindings run in file order. Level without an argument gets the slider's value, while a
    // written argument wins, hence 0.50. Ping and Say take no float, so they are called without
    // the value.
    EXPECT_EQ(probe->calls,
              (std::vector<std::string>{"Level 3.00", "Ping", "Say ", "Level 0.50", "Count 7"}));
    EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

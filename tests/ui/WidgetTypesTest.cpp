// Scene files name the slider, scrollbar and scroll view types and fields as the
// menus use them, and a scroll list built from a file works.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Registry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "tests/support/TestEngine.h"

using engine::GameObject;
using testing_support::TestEngine;

namespace {

// Checks by name rather than by C++ member, because scene files reach these types through the
// registry. ScrollRect is a second registered name whose listed fields are looked up separately
// from those of ScrollView.
TEST(WidgetTypes, AreRegisteredWithTheirFields) {
  TestEngine te;
  const std::pair<const char*, std::vector<const char*>> types[] = {
      {"Slider",
       {"interactable", "fillRect", "handleRect", "direction", "minValue", "maxValue",
        "wholeNumbers", "value", "onValueChanged"}},
      {"Scrollbar",
       {"interactable", "handleRect", "direction", "value", "size", "numberOfSteps",
        "onValueChanged"}},
      {"ScrollView",
       {"content", "horizontal", "vertical", "movementType", "elasticity", "inertia",
        "decelerationRate", "scrollSensitivity", "viewport", "horizontalScrollbar",
        "verticalScrollbar", "onValueChanged"}},
      {"ScrollRect", {"content", "scrollSensitivity", "elasticity", "decelerationRate"}},
  };
  for (const auto& [type, fields] : types) {
    SCOPED_TRACE(type);
    const engine::TypeInfo* t = engine::Registry::Get().FindType(type);
    // The assertion has to stop the test here, since the field loop below goes through this
    // pointer.
    ASSERT_NE(t, nullptr);
    for (const char* f : fields) EXPECT_NE(t->FindField(f), nullptr) << f;
    // Being registered is not enough: the type must also be creatable on a fresh object by that
    // same name.
    EXPECT_NE(GameObject::Create("Holder")->AddComponent(type), nullptr);
  }
  // Code asking for the scroll view finds one registered under either name.
  GameObject* go = GameObject::Create("List");
  go->AddComponent("ScrollRect");
  EXPECT_NE(go->GetComponent<engine::ScrollView>(), nullptr);
}

// Writes a scene into a temporary content folder, loads it, then feeds wheel input frame by frame
// and reads back the content position and the scrollbar value.
TEST(WidgetTypes, AScrollListFromASceneFileScrollsAndDrivesItsScrollbar) {
  auto dir = testing_support::MakeTempDir("scroll-scene");
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "s.json") << R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [0, 0]}],
     "children": [
      {"id": "list", "name": "List", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [100, 100], "sizeDelta": [400, 300]},
        {"type": "Image"},
        {"type": "ScrollRect", "content": "#content", "vertical": false,
         "movementType": "Clamped", "scrollSensitivity": 25, "elasticity": 0.05,
         "decelerationRate": 0.2, "horizontalScrollbar": "#bar"}],
       "children": [
        {"id": "content", "name": "Content", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
           "sizeDelta": [1200, 300]}]}]},
      {"id": "bar", "name": "Bar", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [100, 60], "sizeDelta": [400, 20]},
        {"type": "Scrollbar", "numberOfSteps": 0}]}]}]})";
  engine::EngineConfig cfg;
  cfg.contentDir = dir;
  {
    // The engine lives inside this inner block so that it is gone before the folder it reads from
    // is deleted.
    TestEngine te(cfg);
    ASSERT_TRUE(te->LoadSceneNow("scenes/s.json")) << ::testing::PrintToString(te.log().Errors());
    te.Frames(1);
    auto* view = GameObject::Find("List")->GetComponent<engine::ScrollView>();
    auto* bar = GameObject::Find("Bar")->GetComponent<engine::Scrollbar>();
    EXPECT_EQ(view->movementType, engine::MovementType::Clamped);
    EXPECT_FLOAT_EQ(view->decelerationRate, 0.2f);
    // The handle size is the visible share of the content: 400 wide over 1200 wide, one third.
    EXPECT_FLOAT_EQ(bar->size(), 400.0f / 1200.0f);
    // The pointer must be over the list for the wheel to reach it: 300 lies within x 100..500 and
    // 250 within y 100..400.
    te->inputFeed().SetMousePosition({300, 250});
    // On a horizontal-only list the vertical wheel scrolls sideways, wheel up towards the right.
    te->inputFeed().AddScroll({0, -4});
    te.Frames(1);
    EXPECT_FLOAT_EQ(view->content->anchoredPosition().x, 0.0f);  // clamped: already at the left
    te->inputFeed().AddScroll({0, 4});
    te.Frames(1);
    // Four wheel steps at a sensitivity of 25 move the content by 100, to the left.
    EXPECT_FLOAT_EQ(view->content->anchoredPosition().x, -100.0f);
    // The content can travel 1200 - 400 = 800, so 100 moved gives a bar value of 0.125.
    EXPECT_FLOAT_EQ(bar->value(), 100.0f / 800.0f);
    EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

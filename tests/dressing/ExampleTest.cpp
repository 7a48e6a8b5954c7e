// The layout sliders: what a pass draws, that the element stays where the scene
// put it until a slider changes, and that each slider moves one coordinate of the
// element's anchored position. Also the players record.
#include <gtest/gtest.h>

#include <functional>

#include "dressing/AllPlayers.h"
#include "dressing/Example.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/gui/GUI.h"
#include "platform/gui/GuiModule.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestEngine.h"

using engine::GUI;
using engine::TouchPhase;
using engine::Vector2;
using ironvale::Example;
using testing_support::TestEngine;

namespace {

// GUI code of the test, run before Example's in every pass.
struct OtherGui : engine::Component {
  std::function<void()> pass;
  void OnGUI() override {
    if (pass) pass();
  }
};

// A component type of its own, so its pass runs after Example's.
struct LaterGui : OtherGui {};

class ExampleSliders : public ::testing::Test {
 protected:
  void SetUp() override {
    other = engine::GameObject::Create("Other")->AddComponent<OtherGui>();
    element = engine::GameObject::Create("Panel");
    rect = element->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({10, 20});
  }
  Example* Start() {
    auto* ex = element->AddComponent<Example>();
    te.Frames(1);
    return ex;
  }
  // A finger down and up at a GUI point (top-left origin).
  void Tap(Vector2 gui) {
    const Vector2 screen{gui.x, 720 - gui.y};
    te->inputFeed().SetTouch(0, TouchPhase::Began, screen);
    te.Frames(1);
    te->inputFeed().SetTouch(0, TouchPhase::Ended, screen);
    te.Frames(1);
  }
  Vector2 anchored() const { return rect->anchoredPosition(); }

  TestEngine te;
  OtherGui* other = nullptr;
  engine::GameObject* element = nullptr;
  engine::RectTransform* rect = nullptr;
};

TEST_F(ExampleSliders, FirstEnableTakesItsOwnRectAndCentresTheValuesWithoutMovingIt) {
  Example* ex = Start();
  EXPECT_EQ(ex->rectTransform(), rect);
  EXPECT_EQ(ex->xAxis(), 0.5f);
  EXPECT_EQ(ex->yAxis(), 0.5f);
  te.Frames(10);
  EXPECT_EQ(anchored(), Vector2(10, 20));
  EXPECT_TRUE(te.log().Errors().empty());
}

TEST_F(ExampleSliders, DrawsTwoLabelsAndTwoSlidersInOrder) {
  Start();
  std::vector<engine::GuiCommand> own;
  for (const auto& c : engine::gui::LastGuiPass()) own.push_back(c);
  ASSERT_EQ(own.size(), 4u);
  EXPECT_EQ(own[0].kind, engine::GuiCommandKind::Label);
  EXPECT_EQ(own[0].text, "Anchor Position X : ");
  EXPECT_EQ(own[0].rect, engine::Rect(0, 50, 250, 80));
  EXPECT_EQ(own[1].kind, engine::GuiCommandKind::Label);
  EXPECT_EQ(own[1].text, "Anchor Position Y : ");
  EXPECT_EQ(own[1].rect, engine::Rect(300, 20, 150, 80));
  for (int i : {2, 3}) {
    EXPECT_EQ(own[i].kind, engine::GuiCommandKind::Slider);
    EXPECT_EQ(own[i].minValue, -50.0f);
    EXPECT_EQ(own[i].maxValue, 50.0f);
    EXPECT_EQ(own[i].value, 0.5f);
  }
  EXPECT_EQ(own[2].rect, engine::Rect(150, 20, 100, 80));
  EXPECT_EQ(own[3].rect, engine::Rect(450, 20, 100, 80));
}

TEST_F(ExampleSliders, EachSliderMovesItsCoordinateAndOnlyWhenItChanges) {
  Start();
  Tap({225, 60});  // three quarters along the X slider: 25
  EXPECT_EQ(anchored(), Vector2(25, 0.5f));
  Tap({460, 60});  // a tenth along the Y slider: -40
  EXPECT_EQ(anchored(), Vector2(25, -40));
  // Something else moves the element; the sliders do not put it back until one changes.
  rect->SetAnchoredPosition({300, 300});
  te.Frames(5);
  Tap({460, 60});  // the Y slider's own value again: no change
  EXPECT_EQ(anchored(), Vector2(300, 300));
  Tap({150, 60});  // the X slider's left end
  EXPECT_EQ(anchored(), Vector2(-50, -40));
}

TEST_F(ExampleSliders, AnotherComponentsChangedControlDoesNotMoveTheElement) {
  bool clicked = false;
  other->pass = [&] { clicked = GUI::Button({600, 300, 200, 100}, "Elsewhere") || clicked; };
  Start();
  Tap({700, 350});
  ASSERT_TRUE(clicked);
  EXPECT_EQ(anchored(), Vector2(10, 20));
}

TEST_F(ExampleSliders, LaterComponentsStillSeeThisPassChanged) {
  Start();
  bool seen = false;
  auto* after = engine::GameObject::Create("After")->AddComponent<LaterGui>();
  after->pass = [&] { seen = seen || GUI::changed; };
  te.Frames(1);
  Tap({225, 60});
  EXPECT_TRUE(seen);
}

TEST_F(ExampleSliders, WithoutARectTheSlidersStillWorkAndOneLineSaysSo) {
  auto* ex = engine::GameObject::Create("Loose")->AddComponent<Example>();
  te.Frames(1);
  Tap({225, 60});
  EXPECT_EQ(ex->xAxis(), 25.0f);
  ASSERT_EQ(te.log().Errors().size(), 1u);
  EXPECT_NE(te.log().Errors()[0].find("Loose: Example has no RectTransform"), std::string::npos);
}

}  // namespace

namespace {

TEST(AllPlayers, HoldsItsArrayOfObjects) {
  TestEngine te;
  const engine::TypeInfo* info = engine::Registry::Get().FindType("AllPlayers");
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(info->isComponent);
  ASSERT_EQ(info->fields.size(), 1u);
  EXPECT_EQ(info->fields[0].name, "SetPlayer");
  ironvale::AllPlayers players;
  engine::RecordFromJson(*info, {{"SetPlayer", {nullptr, nullptr}}}, &players, nullptr);
  EXPECT_EQ(players.SetPlayer.size(), 2u);
  EXPECT_EQ(engine::RecordToJson(*info, &players).dump(), R"({"SetPlayer":[null,null]})");
}

}  // namespace

// Pointer events bound in the scene: a drag over a scroll view reaches the
// trigger beside it as begin, moves and end; a plain tap is a click with no drag.
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

using engine::EventTrigger;
using engine::GameObject;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// The fixture builds a canvas holding one box that carries an image, a scroll view and the event
// trigger, so both drag consumers sit on the same object. Each listener appends its word to one
// shared list, and the tests judge behaviour by that list's contents and order. Touches go into
// the engine's input feed and take effect as frames run, so a gesture is a sequence of one-frame
// steps. The last test leaves input aside and asks the type registry about the same six events.
class EventTriggers : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* canvas = ui_test::MakeCanvas("Canvas");
    GameObject* list = ui_test::MakeBox("List", canvas, {100, 100, 400, 300});
    list->AddComponent<engine::Image>();
    ui_test::RectSetup c;
    c.anchorMin = c.anchorMax = c.pivot = {0, 1};
    c.size = {1000, 900};
    auto* content = ui_test::MakeElement("Content", list, c)->GetComponent<engine::RectTransform>();
    list->AddComponent<engine::ScrollView>()->content = engine::Ref<engine::RectTransform>(content);
    trigger = list->AddComponent<EventTrigger>();
    // The inner lambda copies the pointer to a string literal, so it stays valid after SetUp
    // returns.
    auto note = [this](const char* what) { return [this, what] { seen.push_back(what); }; };
    trigger->onPointerDown.AddListener(note("down"));
    trigger->onPointerUp.AddListener(note("up"));
    trigger->onPointerClick.AddListener(note("click"));
    trigger->onBeginDrag.AddListener(note("begin"));
    trigger->onDrag.AddListener(note("drag"));
    trigger->onEndDrag.AddListener(note("end"));
    te.Frames(1);
  }
  void Touch(TouchPhase phase, Vector2 p) {
    te->inputFeed().SetTouch(0, phase, p);
    // Running a frame here gives each phase a frame of its own.
    te.Frames(1);
  }
  testing_support::TestEngine te;
  EventTrigger* trigger = nullptr;
  std::vector<std::string> seen;
};

TEST_F(EventTriggers, ADragOverTheScrollViewReachesTheTrigger) {
  Touch(TouchPhase::Began, {300, 250});
  Touch(TouchPhase::Moved, {330, 250});
  Touch(TouchPhase::Moved, {360, 250});
  Touch(TouchPhase::Ended, {360, 250});
  // Five is a lower bound: down, begin, drag and end need four entries, and the two moves leave
  // room for more. Only the first entry's place is checked.
  ASSERT_GE(seen.size(), 5u);
  EXPECT_EQ(seen.front(), "down");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "begin"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "drag"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "end"), seen.end());
}

TEST_F(EventTriggers, ATapIsAClickWithoutDragEvents) {
  Touch(TouchPhase::Began, {300, 250});
  Touch(TouchPhase::Ended, {300, 250});
  // Comparing the whole list also fixes the order, up before click, and rules out any drag entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(EventTriggers, EveryEventIsASceneField) {
  const engine::TypeInfo* info = engine::Registry::Get().FindType("EventTrigger");
  ASSERT_NE(info, nullptr);
  for (const char* f :
       {"onPointerDown", "onPointerUp", "onPointerClick", "onBeginDrag", "onDrag", "onEndDrag"}) {
    ASSERT_NE(info->FindField(f), nullptr) << f;
    EXPECT_TRUE(info->FindField(f)->sceneSettable) << f;
  }
}

}  // namespace

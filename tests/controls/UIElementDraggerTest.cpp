// Dragging a UI element: it follows the pointer that went down on it and stops at
// that pointer's release, wherever the release happens.
#include <gtest/gtest.h>

#include "controls/UIElementDragger.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using ironvale::UIElementDragger;
using testing_support::TestEngine;

namespace {

// Each test drives a real dragger through simulated input, one engine frame per event, then reads
// its dragging flag and world position. The fixture builds a canvas with one image box whose
// centre starts at (200, 200), so a press counts as a hit only from 150 to 250 on both axes.
class UIElementDraggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* canvas = ui_test::MakeCanvas("Canvas");
    // 100 x 100 around (200, 200) on the 1280 x 720 screen.
    engine::GameObject* el = ui_test::MakeBox("Handle", canvas, {150, 150, 100, 100});
    el->AddComponent<engine::Image>();
    dragger = el->AddComponent<UIElementDragger>();
    te.Frames(1);
  }
  // Runs a frame per event, so a later phase of the same finger cannot overwrite an earlier one
  // before it is processed.
  void Touch(int id, TouchPhase phase, Vector2 p) {
    te->inputFeed().SetTouch(id, phase, p);
    te.Frames(1);
  }
  Vector3 Pos() const { return dragger->transform()->position(); }

  TestEngine te;
  UIElementDragger* dragger = nullptr;
};

TEST_F(UIElementDraggerTest, FollowsTheFingerAndStopsOnRelease) {
  Touch(0, TouchPhase::Began, {200, 200});
  EXPECT_TRUE(dragger->dragging());
  Touch(0, TouchPhase::Moved, {600, 450});
  te.Frames(1);
  EXPECT_EQ(Pos(), Vector3(600, 450, 0));
  // The finger lifts far from the element, which spans 550 to 650 by 400 to 500 by now, so the
  // release must reach the dragger without a hit on it.
  Touch(0, TouchPhase::Ended, {900, 100});
  EXPECT_FALSE(dragger->dragging());
  // Taken after the release frame, so the test does not fix whether the release point itself moves
  // the element.
  const Vector3 atRelease = Pos();
  // Another finger moving elsewhere does not move it.
  Touch(1, TouchPhase::Began, {1100, 600});
  Touch(1, TouchPhase::Moved, {1000, 500});
  te.Frames(1);
  EXPECT_EQ(Pos(), atRelease);
  EXPECT_FALSE(dragger->dragging());
}

TEST_F(UIElementDraggerTest, APressElsewhereDoesNotStartADrag) {
  const Vector3 start = Pos();
  Touch(0, TouchPhase::Began, {700, 600});
  Touch(0, TouchPhase::Moved, {720, 620});
  EXPECT_FALSE(dragger->dragging());
  EXPECT_EQ(Pos(), start);
}

TEST_F(UIElementDraggerTest, FollowsTheMouseWhilePressed) {
  te->inputFeed().SetMousePosition({210, 190});
  te->inputFeed().SetMouseButton(0, true);
  te.Frames(1);
  EXPECT_TRUE(dragger->dragging());
  te->inputFeed().SetMousePosition({400, 300});
  te.Frames(2);
  // The press was 10 px right of and 10 px below the centre, yet the centre lands exactly on the
  // pointer: the grab offset is not kept.
  EXPECT_EQ(Pos(), Vector3(400, 300, 0));
  te->inputFeed().SetMouseButton(0, false);
  te.Frames(1);
  EXPECT_FALSE(dragger->dragging());
  te->inputFeed().SetMousePosition({50, 50});
  te.Frames(2);
  EXPECT_NE(Pos(), Vector3(50, 50, 0));
}

}  // namespace

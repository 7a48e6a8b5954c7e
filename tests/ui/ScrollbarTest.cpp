// Scrollbars: handle placement by value and size, dragging, paging presses and steps.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Scrollbar;
using engine::ScrollbarDirection;
using engine::TouchPhase;
using engine::Vector2;
using testing_support::TestEngine;

namespace {

// A horizontal 400 x 20 track from x = 100 to 500 (y 100-120); its handle is a
// child stretched over the share `size` of it.
class Scrollbars : public ::testing::Test {
 protected:
  // The size is set before the listener is added, so `seen` starts without any event from it.
  void SetUp() override {
    GameObject* canvas = ui_test::MakeCanvas("Canvas");
    GameObject* track = ui_test::MakeBox("Track", canvas, {100, 100, 400, 20});
    track->AddComponent<engine::Image>();
    ui_test::RectSetup h;
    h.anchorMin = {0, 0};
    h.anchorMax = {0, 1};
    h.size = {0, 0};
    handle = ui_test::MakeElement("Handle", track, h)->GetComponent<RectTransform>();
    handle->gameObject()->AddComponent<engine::Image>();
    bar = track->AddComponent<Scrollbar>();
    bar->handleRect = engine::Ref<RectTransform>(handle);
    bar->SetSize(0.25f);  // handle 100 wide; it travels over 300
    bar->AddListener([this](float v) { seen.push_back(v); });
    te.Frames(1);
  }
  void Touch(TouchPhase phase, Vector2 p) {
    te->inputFeed().SetTouch(0, phase, p);
    te.Frames(1);
  }
  // Reads the x of the first corner as the handle's left edge. The canvas is 1:1, so this is in
  // the same units as the touch positions.
  float HandleLeft() {
    engine::Vector3 c[4];
    handle->GetWorldCorners(c);
    return c[0].x;
  }
  TestEngine te;
  RectTransform* handle = nullptr;
  Scrollbar* bar = nullptr;
  std::vector<float> seen;
};

// Left to right, the left edge is 100 + 300 * value, so 0.5 gives 250. Right to left it is 400 -
// 300 * value, so 0.25 gives 325.
TEST_F(Scrollbars, TheHandleCoversItsSizeAtItsValueInEachDirection) {
  struct Case {
    ScrollbarDirection d;
    float value;
    float left;
  } cases[] = {
      {ScrollbarDirection::LeftToRight, 0, 100},    {ScrollbarDirection::LeftToRight, 1, 400},
      {ScrollbarDirection::LeftToRight, 0.5f, 250}, {ScrollbarDirection::RightToLeft, 0, 400},
      {ScrollbarDirection::RightToLeft, 1, 100},    {ScrollbarDirection::RightToLeft, 0.25f, 325}};
  for (const Case& c : cases) {
    bar->direction = c.d;
    bar->SetValue(c.value);
    // No frame runs in this loop, so the handle is placed by hand before it is measured.
    bar->UpdateVisuals();
    EXPECT_FLOAT_EQ(HandleLeft(), c.left);
  }
}

TEST_F(Scrollbars, DraggingTheHandleMovesTheValueByTheShareOfItsTravel) {
  bar->SetValue(0.5f);  // handle 250-350
  // Drops the event of the SetValue above, leaving only those of the drag.
  seen.clear();
  Touch(TouchPhase::Began, {330, 110});  // on the handle: no jump
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  Touch(TouchPhase::Moved, {360, 110});  // 30 of 300
  EXPECT_FLOAT_EQ(bar->value(), 0.6f);
  // The pointer goes far beyond the track and the value stops at 1. Lifting at the same point adds
  // no third event.
  Touch(TouchPhase::Moved, {900, 110});
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  Touch(TouchPhase::Ended, {900, 110});
  EXPECT_EQ(seen, (std::vector<float>{0.6f, 1.0f}));
}

// One press moves the value by the bar's size, 0.25. From 0.5 the handle covers 250 to 350, so 480
// pages up to 0.75; it then covers 325 to 425, and 120 pages back down.
TEST_F(Scrollbars, APressBesideTheHandlePagesTowardsThePointer) {
  bar->SetValue(0.5f);
  Touch(TouchPhase::Began, {480, 110});
  Touch(TouchPhase::Ended, {480, 110});
  EXPECT_FLOAT_EQ(bar->value(), 0.75f);
  Touch(TouchPhase::Began, {120, 110});
  Touch(TouchPhase::Ended, {120, 110});
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  bar->direction = ScrollbarDirection::RightToLeft;  // the handle now sits at 250-350 mirrored
  bar->UpdateVisuals();
  Touch(TouchPhase::Began, {480, 110});  // right of it: towards 0
  Touch(TouchPhase::Ended, {480, 110});
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
}

TEST_F(Scrollbars, StepsSnapTheValue) {
  bar->SetNumberOfSteps(5);
  struct Case {
    float set, read;
  } cases[] = {{0.1f, 0.0f}, {0.13f, 0.25f}, {0.6f, 0.5f}, {0.9f, 1.0f}, {-3, 0.0f}, {4, 1.0f}};
  for (const Case& c : cases) {
    bar->SetValue(c.set);
    EXPECT_FLOAT_EQ(bar->value(), c.read) << c.set;
  }
  seen.clear();
  // The table above ended at 1, so this is a real change and raises the one expected event.
  bar->SetValue(0.5f);
  bar->SetValue(0.55f);  // same step: no event
  EXPECT_EQ(seen, (std::vector<float>{0.5f}));
}

// Sizes outside 0 to 1 are clamped, so the handle can neither outgrow the track nor have a
// negative width.
TEST_F(Scrollbars, SizeIsAShareOfTheTrack) {
  bar->SetSize(2);
  EXPECT_FLOAT_EQ(bar->size(), 1.0f);
  bar->SetSize(-1);
  EXPECT_FLOAT_EQ(bar->size(), 0.0f);
}

}  // namespace

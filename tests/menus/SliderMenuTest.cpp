#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/SliderMenu.h"
#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiModule.h"
#include "tests/menus/ExtrasTestUtil.h"

namespace {

using ironvale::SliderMenu;

class SliderMenuScene : public extras_test::ExtrasTest {
 protected:
  // Loads the carousel; `setup` may change its fields before it starts.
  template <class F>
  void Load(const std::string& file, F&& setup) {
    eng.log().Clear();
    ASSERT_TRUE(eng->LoadSceneNow(extras_test::Fixture(file)))
        << ::testing::PrintToString(eng.log().Errors());
    setup(*menu());
    Frames(1);
  }
  void Load(const std::string& file = "extras_slider.json") {
    Load(file, [](SliderMenu&) {});
  }
  SliderMenu* menu() { return On<SliderMenu>("Slider"); }
  engine::Scrollbar* bar() { return On<engine::Scrollbar>("Bar"); }
  float value() { return bar()->value(); }
  engine::Vector3 Scale(int i) {
    return Obj("Thumb" + std::to_string(i))->transform()->localScale();
  }
  // The thumbnail drawn in front: the last child of the content.
  std::string Front() {
    engine::Transform* content = Obj("Content")->transform();
    return content->GetChild(content->childCount() - 1)->gameObject()->name();
  }
};

TEST_F(SliderMenuScene, StartSizesTheThumbnailsAndWorksOutTheStep) {
  Load();
  EXPECT_FLOAT_EQ(menu()->ScrollSteps, 0.25f);
  EXPECT_FLOAT_EQ(menu()->n, 4.0f);
  EXPECT_FLOAT_EQ(menu()->Element_Margin, 36.0f);
  for (int i = 0; i < 5; ++i) {
    const engine::Vector2 size =
        Obj("Thumb" + std::to_string(i))->GetComponent<engine::RectTransform>()->sizeDelta;
    EXPECT_EQ(size, engine::Vector2(200, 120)) << i;
  }
  EXPECT_TRUE(eng.log().Errors().empty());
}

struct BandCase {
  float value;
  int owner;  // the thumbnail whose band holds the value
};

TEST_F(SliderMenuScene, EachValueBelongsToExactlyOneThumbnail) {
  Load();
  // Bands of five thumbnails: (s(m - 0.5), s(m + 0.5)], the last one up to 1.
  const BandCase cases[] = {{0.0f, 0},   {0.1f, 0}, {0.125f, 0}, {0.126f, 1},  {0.375f, 1},
                            {0.376f, 2}, {0.6f, 2}, {0.625f, 2}, {0.8751f, 4}, {1.0f, 4}};
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.value);
    for (int m = 0; m < 5; ++m) EXPECT_EQ(menu()->Owns(m, c.value), m == c.owner) << m;
  }
}

struct SnapCase {
  float start;
  int owner;
  float target;
};

TEST_F(SliderMenuScene, ALeftAloneValueGlidesToItsThumbnailWhichGrows) {
  const SnapCase cases[] = {{0.6f, 2, 0.5f}, {0.1f, 0, 0.0f}, {0.9f, 4, 1.0f}, {0.3f, 1, 0.25f}};
  for (const SnapCase& c : cases) {
    SCOPED_TRACE(c.start);
    Load("extras_slider.json", [&](SliderMenu&) { bar()->SetValue(c.start); });
    // A tenth of the way per frame, whatever the frame time.
    EXPECT_NEAR(value(), c.start + (c.target - c.start) * 0.1f, 1e-6);
    for (int i = 0; i < 5; ++i) {
      // In: 1 -> 1.5 by 0.2 a frame; out: stays at 1. The z scale is dropped.
      const float expected = i == c.owner ? 1.1f : 1.0f;
      EXPECT_FLOAT_EQ(Scale(i).x, expected) << i;
      EXPECT_FLOAT_EQ(Scale(i).y, expected) << i;
      EXPECT_EQ(Scale(i).z, 0.0f) << i;
    }
    EXPECT_EQ(Front(), "Thumb" + std::to_string(c.owner));

    Frames(80, 0.5);  // frame time makes no difference
    EXPECT_NEAR(value(), c.target, 1e-3);
    EXPECT_NEAR(Scale(c.owner).x, 1.5f, 1e-3);
    EXPECT_EQ(menu()->k, 0.0f);  // nothing moved the target
  }
}

TEST_F(SliderMenuScene, TheOthersShrinkBackWhenTheValueMovesOn) {
  Load();
  bar()->SetValue(0.5f);
  Frames(30);
  ASSERT_NEAR(Scale(2).x, 1.5f, 1e-3);
  bar()->SetValue(0.75f);
  Frames(1);
  EXPECT_NEAR(Scale(2).x, 1.25f, 1e-3);  // halfway back by Transition_Out 0.5
  EXPECT_NEAR(Scale(3).x, 1.1f, 1e-6);
  EXPECT_EQ(Front(), "Thumb3");
}

TEST_F(SliderMenuScene, NextStepsTheTargetAndTheValueGlidesThere) {
  Load();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Next"));
  EXPECT_FLOAT_EQ(menu()->k, 0.75f);
  EXPECT_TRUE(menu()->ButtonClicked);
  EXPECT_EQ(OneShots("Slider"), 3);
  Frames(120);
  EXPECT_NEAR(value(), 0.75f, 1e-3);
  EXPECT_FLOAT_EQ(menu()->k, 0.75f);  // the middle of thumbnail 3: snapping keeps it
  EXPECT_NEAR(Scale(3).x, 1.5f, 1e-3);

  menu()->NextButton();
  EXPECT_FLOAT_EQ(menu()->k, 1.0f);
  menu()->NextButton();  // at the end: stays
  EXPECT_FLOAT_EQ(menu()->k, 1.0f);
  Frames(120);
  EXPECT_NEAR(value(), 1.0f, 1e-3);

  for (int i = 0; i < 6; ++i) menu()->PreviousButton();
  EXPECT_FLOAT_EQ(menu()->k, 0.0f);
  EXPECT_EQ(OneShots("Slider"), 11);
}

TEST_F(SliderMenuScene, ADragEndsTheGlideAndTheTargetFollowsIt) {
  Load();
  for (int i = 0; i < 3; ++i) menu()->NextButton();
  Frames(3);
  ASSERT_GT(value(), 0.0f);
  // The player grabs the list and pulls it to 0.4, short of the target 0.75.
  bar()->SetValue(0.4f);
  menu()->ContentDrag();
  EXPECT_FALSE(menu()->ButtonClicked);
  EXPECT_FLOAT_EQ(menu()->k, 0.4f);
  Frames(1);
  EXPECT_NEAR(menu()->k, 0.41f, 1e-6);  // the target snaps towards thumbnail 2 as well
  EXPECT_NEAR(value(), 0.41f, 1e-6);
  Frames(120);
  EXPECT_NEAR(value(), 0.5f, 1e-3);  // thumbnail 2, not the old target
  EXPECT_NEAR(menu()->k, 0.5f, 1e-3);

  bar()->SetValue(2.0f);  // the bar keeps its value to 0-1, and so does the target
  menu()->ContentDrag();
  EXPECT_FLOAT_EQ(menu()->k, 1.0f);
}

TEST_F(SliderMenuScene, OnTheDesktopOnlyTheTargetSnaps) {
  Load("extras_slider.json", [](SliderMenu& m) { m.DesktopPlatform = true; });
  bar()->SetValue(0.6f);
  menu()->ContentDrag();
  Frames(50);
  EXPECT_FLOAT_EQ(value(), 0.6f);
  EXPECT_NEAR(menu()->k, 0.5f, 1e-3);
  EXPECT_NEAR(Scale(2).x, 1.5f, 1e-3);  // it still grows
}

TEST_F(SliderMenuScene, AFingerOnTheScreenHoldsTheValue) {
  Load();
  bar()->SetValue(0.6f);
  // A finger down away from every control.
  eng->inputFeed().SetTouch(0, engine::TouchPhase::Began, {5, 700});
  Frames(1);
  eng->inputFeed().SetTouch(0, engine::TouchPhase::Stationary, {5, 700});
  Frames(20);
  EXPECT_FLOAT_EQ(value(), 0.6f);
  eng->inputFeed().SetTouch(0, engine::TouchPhase::Ended, {5, 700});
  Frames(1);  // the ending touch is still on the screen in its last frame
  EXPECT_FLOAT_EQ(value(), 0.6f);
  Frames(1);
  EXPECT_LT(value(), 0.6f);
}

TEST_F(SliderMenuScene, TheScrollbarIsShownOrHiddenByTheSwitch) {
  Load();
  EXPECT_FALSE(Active("Bar"));
  menu()->Enable_Show_ScrollBar = true;
  Frames(1);
  EXPECT_TRUE(Active("Bar"));
  // Hidden, the bar still drives the carousel.
  menu()->Enable_Show_ScrollBar = false;
  menu()->NextButton();
  Frames(100);
  EXPECT_FALSE(Active("Bar"));
  EXPECT_NEAR(value(), 0.25f, 1e-3);
}

TEST_F(SliderMenuScene, OneThumbnailStaysInPlaceWithoutAStep) {
  Load("extras_slider.json", [](SliderMenu& m) { m.LevelThumbnails.resize(1); });
  EXPECT_EQ(menu()->ScrollSteps, 0.0f);
  EXPECT_EQ(menu()->n, 0.0f);
  bar()->SetValue(0.8f);
  menu()->NextButton();
  EXPECT_EQ(menu()->k, 0.0f);
  Frames(120);
  EXPECT_NEAR(value(), 0.0f, 1e-3);
  EXPECT_NEAR(Scale(0).x, 1.5f, 1e-3);
  EXPECT_TRUE(eng.log().Errors().empty());
}

TEST_F(SliderMenuScene, NoThumbnailsOrNoScrollbarSaySoOnce) {
  Load("extras_slider.json", [](SliderMenu& m) { m.LevelThumbnails.clear(); });
  menu()->NextButton();
  Frames(5);
  EXPECT_EQ(menu()->k, 0.0f);
  EXPECT_EQ(eng.log().Errors(),
            std::vector<std::string>{"Slider: SliderMenu has no LevelThumbnails to show"});

  Load("extras_slider.json", [](SliderMenu& m) { m.HorizontalScrollBar.reset(); });
  Frames(5);
  EXPECT_EQ(eng.log().Errors(),
            std::vector<std::string>{"Slider: SliderMenu: HorizontalScrollBar is not set"});
  menu()->NextButton();  // the target still steps
  EXPECT_FLOAT_EQ(menu()->k, 0.25f);
}

TEST_F(SliderMenuScene, TheListFollowsTheCarouselInAScrollView) {
  Load("extras_slider_view.json");
  auto* list = On<engine::ScrollView>("List");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Next"));
  ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "Next"));
  Frames(150);
  EXPECT_NEAR(value(), 0.5f, 2e-3);
  EXPECT_NEAR(list->horizontalNormalizedPosition(), 0.5f, 2e-3);
  EXPECT_NEAR(Scale(2).x, 1.3f, 1e-3);
  EXPECT_EQ(Front(), "Thumb2");
  EXPECT_TRUE(eng.log().Errors().empty()) << ::testing::PrintToString(eng.log().Errors());
}

}  // namespace

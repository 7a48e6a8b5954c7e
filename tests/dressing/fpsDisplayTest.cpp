// The frame-time readout: the smoothed frame time, the label's text, size, place
// and colour, and the readout's text for single frame times.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dressing/fpsDisplay.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/gui/GuiModule.h"
#include "tests/support/TestEngine.h"

using ironvale::fpsDisplay;
using testing_support::TestEngine;

namespace {

// Sets only the screen size and leaves the rest of the configuration at its defaults.
engine::EngineConfig Screen(int w, int h) {
  engine::EngineConfig c;
  c.screenWidth = w;
  c.screenHeight = h;
  return c;
}

// The labels of the last GUI pass.
std::vector<engine::GuiCommand> Labels() {
  // The commands are copied, so a result stays usable after later frames. At least one frame must
  // have run for there to be labels.
  std::vector<engine::GuiCommand> out;
  for (const engine::GuiCommand& c : engine::gui::LastGuiPass())
    if (c.kind == engine::GuiCommandKind::Label) out.push_back(c);
  return out;
}

TEST(fpsDisplay, SettlesAtFiftyMillisecondsOnAFullHdPhone) {
  TestEngine te(Screen(1920, 1080));
  engine::GameObject::Create("Readout")->AddComponent<fpsDisplay>();
  // The average starts at zero, and after 200 frames the part still missing is 0.9^200 of 50 ms,
  // far too small to change the text.
  te.Frames(200, 0.05);
  const auto labels = Labels();
  ASSERT_EQ(labels.size(), 1u);
  const engine::GuiCommand& l = labels[0];
  EXPECT_EQ(l.text, "50.0 ms (20 fps)");
  // Small, in the bottom-left corner: 16 canvas units at a canvas scale of 1.5.
  EXPECT_EQ(l.style.fontSize, 24);
  // The margin is 6 canvas units * 1.5 = 9 pixels and the height one and a half lines of 24, so
  // 36. GUI y runs downwards, which puts the top at 1080 - 9 - 36 = 1035.
  EXPECT_EQ(l.rect, engine::Rect(9, 1080 - 9 - 36, 288, 36));
  EXPECT_EQ(l.color, engine::Color::white());
}

TEST(fpsDisplay, AverageStartsAtZeroAndClosesATenthOfTheGapEachFrame) {
  TestEngine te;
  auto* fps = engine::GameObject::Create("Readout")->AddComponent<fpsDisplay>();
  EXPECT_EQ(fps->smoothedDeltaTime(), 0.0f);
  const float dt = 0.05f;
  for (int n = 1; n <= 30; ++n) {
    te.Frames(1, dt);
    // What is left of the gap after n frames is 0.9^n of it: one frame of 50 ms gives 5 ms, two
    // give 9.5 ms.
    EXPECT_NEAR(fps->smoothedDeltaTime(), (1 - std::pow(0.9, n)) * dt, 1e-6) << "frame " << n;
  }
}

TEST(fpsDisplay, FirstFramesReadTooShortATimeAndTooHighARate) {
  TestEngine te;
  engine::GameObject::Create("Readout")->AddComponent<fpsDisplay>();
  te.Frames(1, 1.0 / 60.0);
  ASSERT_EQ(Labels().size(), 1u);
  // A tenth of 16.67 ms is 1.667 ms. The rate is taken from that unrounded value, giving 600; the
  // printed 1.7 ms would give 588.
  EXPECT_EQ(Labels()[0].text, "1.7 ms (600 fps)");
  te.Frames(299, 1.0 / 60.0);
  EXPECT_EQ(Labels()[0].text, "16.7 ms (60 fps)");
}

TEST(fpsDisplay, FollowsGameTimeSoAFrozenSceneDecaysTowardsZero) {
  TestEngine te;
  auto* fps = engine::GameObject::Create("Readout")->AddComponent<fpsDisplay>();
  te.Frames(100, 0.02);
  const float settled = fps->smoothedDeltaTime();
  EXPECT_NEAR(settled, 0.02f, 1e-5);
  // With time stopped each frame adds a delta of zero, so the average loses a tenth per frame: 20
  // ms becomes 18 ms.
  engine::Time::SetTimeScale(0);
  te.Frames(1, 0.02);
  EXPECT_NEAR(fps->smoothedDeltaTime(), settled * 0.9f, 1e-7);
  engine::Time::SetTimeScale(1);
}

TEST(fpsDisplay, FrozenFromTheStartReadsNoRateInsteadOfAnInfiniteOne) {
  TestEngine te;
  // Time stops before the readout exists, so its average never leaves zero and there is no rate to
  // divide out.
  engine::Time::SetTimeScale(0);
  engine::GameObject::Create("Readout")->AddComponent<fpsDisplay>();
  te.Frames(3, 0.02);
  ASSERT_EQ(Labels().size(), 1u);
  EXPECT_EQ(Labels()[0].text, "0.0 ms (-- fps)");
  EXPECT_TRUE(te.log().Errors().empty());
}

struct SizeCase {
  int width, height;
  int fontSize;
};
// gtest calls this to name a failing case, here as "800x480".
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class fpsDisplaySizes : public ::testing::TestWithParam<SizeCase> {};

// Small enough to stay clear of every button, in the bottom-left corner, with a
// dim box under the text.
TEST_P(fpsDisplaySizes, SmallInTheBottomLeftCornerOnEveryScreen) {
  const SizeCase& c = GetParam();
  TestEngine te(Screen(c.width, c.height));
  engine::GameObject::Create("Readout")->AddComponent<fpsDisplay>();
  te.Frames(1);
  const auto labels = Labels();
  ASSERT_EQ(labels.size(), 1u);
  const engine::GuiCommand& l = labels[0];
  EXPECT_EQ(l.style.fontSize, c.fontSize);
  // The geometric mean of the width and height ratios to 1280 by 720, so a screen of another shape
  // gets a scale between the two.
  const float scale = std::sqrt(c.width / 1280.0f * (c.height / 720.0f));
  // Bottom-left in GUI pixels (origin top-left): near the left edge and the bottom.
  EXPECT_LE(l.rect.x, 6 * scale + 1);
  // The margin is rounded to whole pixels: at 800 by 480 the scale is 0.645, 6 units are 3.87
  // pixels, and the label ends 4 pixels above the bottom, at 476.
  EXPECT_NEAR(l.rect.y + l.rect.height, c.height - std::round(6 * scale), 0.5);
  // No taller than 1.5 lines, and below the level's move stick (60 canvas units up).
  EXPECT_LE(l.rect.height, 1.5f * c.fontSize + 0.5f);
  EXPECT_LT(c.height - l.rect.y, 60 * scale);
  // Only a box with exactly the label's rectangle counts.
  bool boxed = false;
  for (const engine::GuiCommand& b : engine::gui::LastGuiPass())
    if (b.kind == engine::GuiCommandKind::Box && b.rect == l.rect) boxed = true;
  EXPECT_TRUE(boxed);
}

// Font sizes are 16 times the scale, rounded: 2048 by 1536 gives sqrt(1.6 * 2.133) = 1.848 and
// 29.6, so 30; 2340 by 1080 gives 26.5 less a hair, so 26.
INSTANTIATE_TEST_SUITE_P(Table, fpsDisplaySizes,
                         ::testing::Values(SizeCase{1280, 720, 16}, SizeCase{1920, 1080, 24},
                                           SizeCase{800, 480, 10}, SizeCase{2560, 1440, 32},
                                           SizeCase{2048, 1536, 30}, SizeCase{2340, 1080, 26}));

struct TextCase {
  float deltaTime;
  const char* text;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.deltaTime << " s"; }

class fpsDisplayText : public ::testing::TestWithParam<TextCase> {};

TEST_P(fpsDisplayText, MillisecondsToATenthAndTheRateToAWholeNumber) {
  // Readout is static and depends only on the time passed in, so no engine is needed.
  EXPECT_EQ(fpsDisplay::Readout(GetParam().deltaTime), GetParam().text);
}

// Time and rate are rounded separately: 0.00095 s shows as 1.0 ms but still as 1053 fps, not 1000.
// A tiny time reads 0.0 ms and keeps its rate; only exact zero shows dashes.
INSTANTIATE_TEST_SUITE_P(Table, fpsDisplayText,
                         ::testing::Values(TextCase{0.05f, "50.0 ms (20 fps)"},
                                           TextCase{1.0f / 60.0f, "16.7 ms (60 fps)"},
                                           TextCase{0.2f, "200.0 ms (5 fps)"},
                                           TextCase{0.3333333f, "333.3 ms (3 fps)"},
                                           TextCase{0.0025f, "2.5 ms (400 fps)"},
                                           // Halves round away from zero: 1.25 ms, 0.95 ms (a float
                                           // a hair below), a rate of 2.5.
                                           TextCase{0.00125f, "1.3 ms (800 fps)"},
                                           TextCase{0.00095f, "1.0 ms (1053 fps)"},
                                           TextCase{0.4f, "400.0 ms (3 fps)"},
                                           // Carries through every digit.
                                           TextCase{0.09999f, "100.0 ms (10 fps)"},
                                           TextCase{0.0000001f, "0.0 ms (10000000 fps)"},
                                           TextCase{0.0f, "0.0 ms (-- fps)"}));

}  // namespace

// Text layout (wrapping, lines of mixed sizes, alignment), the ContentSizeFitter
// that sizes a text's rectangle to its wrapped height, and RectMask2D clipping of
// a scrolled text to its viewport (drawn and hit only inside it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiModule.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::ui::TextBlock;
using engine::ui::TextRun;

// Every character half an em wide (bold twice that), lines 1.5 em apart with
// 1.2 em above the baseline, so the expected layouts are easy to write down.
class HalfEm : public engine::ui::TextMetrics {
 public:
  float Width(std::string_view s, int px, bool bold, bool) override {
    return static_cast<float>(s.size()) * px / 2.0f * (bold ? 2.0f : 1.0f);
  }
  float LineHeight(int px) override { return 1.5f * px; }
  float Ascent(int px) override { return 1.2f * px; }
};

std::vector<std::string> LineTexts(const TextBlock& b) {
  std::vector<std::string> out;
  for (const auto& l : b.lines) {
    std::string s;
    for (const auto& p : l.pieces) s += p.text;
    out.push_back(s);
  }
  return out;
}

TEST(TextLayout, WrapsWordsAtTheWidthAndBreaksWordsThatCannotFit) {
  HalfEm m;  // 10 px text: 5 px a character
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", 100, {}},
      {"one two three", 0, {"one two three"}},             // no wrapping
      {"one two three", 65, {"one two three"}},            // 13 characters fit exactly
      {"one two three", 60, {"one two", "three"}},         // the space at the break goes
      {"one two three", 20, {"one", "two", "thre", "e"}},  // too long: between characters
      {"a\nb\n\nc", 100, {"a", "b", "", "c"}},             // newlines, an empty line kept
      {"  indented", 100, {"  indented"}},
      {"trailing   ", 100, {"trailing"}},
  };
  for (const Case& c : cases) {
    const TextBlock b = engine::ui::LayoutRuns(
        c.text[0] ? std::vector<TextRun>{{c.text, 10, Color::white(), false, false}}
                  : std::vector<TextRun>{},
        c.width, m);
    EXPECT_EQ(LineTexts(b), c.lines) << '"' << c.text << "\" at " << c.width;
    for (const auto& l : b.lines) EXPECT_LE(l.width, c.width > 0 ? c.width : 1e9f) << c.text;
    EXPECT_FLOAT_EQ(b.height, 15.0f * c.lines.size()) << c.text;
  }
}

TEST(TextLayout, RunsOfOneWordStayTogetherAndLinesTakeTheirLargestSize) {
  HalfEm m;
  // "ab" + bold "cd" is one word: it moves to the next line as a whole.
  const TextBlock b = engine::ui::LayoutText("xx ab<b>cd</b> <size=20>big</size>", true, 10,
                                             Color::white(), 1.0f, 40, m);
  ASSERT_EQ(LineTexts(b), (std::vector<std::string>{"xx", "abcd", "big"}));
  ASSERT_EQ(b.lines[1].pieces.size(), 2u);
  EXPECT_FLOAT_EQ(b.lines[1].pieces[1].x, 10.0f);  // after "ab"
  EXPECT_FLOAT_EQ(b.lines[1].width, 30.0f);        // bold is twice as wide here
  EXPECT_FLOAT_EQ(b.lines[2].height, 30.0f);
  EXPECT_FLOAT_EQ(b.lines[2].baseline, 24.0f);
  EXPECT_FLOAT_EQ(b.height, 15 + 15 + 30);
  // Markup switched off: the tags are characters.
  const TextBlock raw = engine::ui::LayoutText("<b>x</b>", false, 10, Color::white(), 1.0f, 0, m);
  EXPECT_EQ(LineTexts(raw), (std::vector<std::string>{"<b>x</b>"}));
  // Sizes are units times the scale, in pixels.
  const TextBlock scaled = engine::ui::LayoutText("ab", true, 10, Color::white(), 2.0f, 0, m);
  EXPECT_EQ(scaled.runs[0].size, 20);
  EXPECT_FLOAT_EQ(scaled.width, 20.0f);
}

TEST(TextLayout, LinesAreAlignedOneByOneInTheRectangle) {
  HalfEm m;
  const TextBlock b = engine::ui::LayoutText("aaaa\nbb", true, 10, Color::white(), 1.0f, 0, m);
  const Rect r(100, 200, 60, 50);  // block 20 x 30
  struct Case {
    engine::TextAnchor anchor;
    Vector2 first, second;
  };
  const std::vector<Case> cases = {
      {engine::TextAnchor::UpperLeft, {100, 250}, {100, 235}},
      {engine::TextAnchor::MiddleCenter, {120, 240}, {125, 225}},
      {engine::TextAnchor::LowerRight, {140, 230}, {150, 215}},
  };
  for (const Case& c : cases) {
    const auto starts = engine::ui::PlaceLines(b, r, c.anchor);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], c.first) << static_cast<int>(c.anchor);
    EXPECT_EQ(starts[1], c.second) << static_cast<int>(c.anchor);
  }
}

TEST(TextLayout, TheEstimateWithoutAFontIsFixed) {
  engine::ui::EstimatedTextMetrics e;
  EXPECT_FLOAT_EQ(e.Width("Ab 1", 10, false, false), (0.68f + 0.58f + 0.32f + 0.68f) * 10);
  EXPECT_FLOAT_EQ(e.Width("\xc3\xa9", 10, false, false), 5.8f);  // one character, two bytes
  EXPECT_FLOAT_EQ(e.Width("a", 10, true, false), 6.38f);
  EXPECT_FLOAT_EQ(e.LineHeight(20), 23.4f);
}

// A 400 x 300 viewport at (100, 100) on a 1:1 canvas, holding a text stretched
// across its top whose height a ContentSizeFitter drives, in a vertical list.
class FittedScrollText : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ui::SetTextMetrics(&metrics);
    canvas = ui_test::MakeCanvas("Canvas", 0, {0, 0});
    GameObject* list = ui_test::MakeBox("List", canvas, {100, 100, 400, 300});
    view = list->AddComponent<engine::ScrollView>();
    viewport = ui_test::MakeElement("Viewport", list, Stretch());
    viewport->AddComponent<engine::Image>();
    viewport->AddComponent<engine::RectMask2D>();
    ui_test::RectSetup c;
    c.anchorMin = {0, 1};
    c.anchorMax = {1, 1};
    c.pivot = {0.5f, 1};
    c.size = {-20, 0};  // 380 wide: 38 characters of 10 units a line
    GameObject* content = ui_test::MakeElement("Body", viewport, c);
    text = content->AddComponent<engine::Text>();
    text->fontSize = 20;
    text->raycastTarget = false;
    fitter = content->AddComponent<engine::ContentSizeFitter>();
    fitter->verticalFit = engine::FitMode::PreferredSize;
    view->viewport = engine::Ref<RectTransform>(viewport->GetComponent<RectTransform>());
    view->content = engine::Ref<RectTransform>(content->GetComponent<RectTransform>());
    view->horizontal = false;
    view->movementType = engine::MovementType::Clamped;
    view->inertia = false;
    body = content->GetComponent<RectTransform>();
  }
  void TearDown() override { engine::ui::SetTextMetrics(nullptr); }
  static ui_test::RectSetup Stretch() {
    ui_test::RectSetup s;
    s.anchorMin = {0, 0};
    s.anchorMax = {1, 1};
    s.size = {0, 0};
    return s;
  }
  // n words of eight characters: four to a 38-character line (35 with the spaces).
  static std::string Words(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string("abcdefgh");
    return s;
  }
  engine::UiDrawItem BodyItem() {
    for (const auto& item : engine::ui::CollectUiDrawList(*te))
      if (item.object == "Body") return item;
    ADD_FAILURE() << "Body is not drawn";
    return {};
  }

  HalfEm metrics;
  testing_support::TestEngine te;
  GameObject* canvas = nullptr;
  GameObject* viewport = nullptr;
  engine::ScrollView* view = nullptr;
  engine::Text* text = nullptr;
  engine::ContentSizeFitter* fitter = nullptr;
  RectTransform* body = nullptr;
};

TEST_F(FittedScrollText, TheContentGrowsAndShrinksWithItsWrappedText) {
  struct Case {
    int words;
    float height;  // lines of 30 units
  };
  for (const Case& c :
       std::vector<Case>{{4, 30}, {5, 60}, {40, 300}, {41, 330}, {0, 0}, {81, 630}}) {
    text->text = Words(c.words);
    te.Frames(1);
    EXPECT_FLOAT_EQ(body->rect().height, c.height) << c.words << " words";
    EXPECT_FLOAT_EQ(body->rect().width, 380.0f);
  }
  // Markup counts as it is drawn: a size tag makes its line taller.
  text->text = "<size=40>big</size>";
  te.Frames(1);
  EXPECT_FLOAT_EQ(body->rect().height, 60.0f);
}

TEST_F(FittedScrollText, AllOfALongTextCanBeScrolledIntoViewAndIsClippedToTheViewport) {
  text->text = Words(81);  // 21 lines, 630 units: 330 hidden
  te.Frames(2);
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1.0f);  // the top shows first
  engine::UiDrawItem item = BodyItem();
  ASSERT_TRUE(item.clipped);
  EXPECT_EQ(item.clip, Rect(100, 100, 400, 300));
  EXPECT_FLOAT_EQ(item.rect.height, 630.0f);
  EXPECT_FLOAT_EQ(item.rect.yMax(), 400.0f);

  // A drag up and the wheel both bring the end of the text into the viewport.
  te->inputFeed().SetTouch(0, engine::TouchPhase::Began, {300, 150});
  te.Frames(1);
  for (float y = 160; y <= 560; y += 50) {
    te->inputFeed().SetTouch(0, engine::TouchPhase::Moved, {300, y});
    te.Frames(1);
  }
  te->inputFeed().SetTouch(0, engine::TouchPhase::Ended, {300, 560});
  te.Frames(2);
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.0f, 1e-4);
  item = BodyItem();
  EXPECT_NEAR(item.rect.yMin(), 100.0f, 1e-3);  // the last line sits on the viewport's bottom

  view->SetVerticalNormalizedPosition(1);
  view->scrollSensitivity = 40;
  te.Frames(1);
  te->inputFeed().SetMousePosition({300, 250});
  for (int i = 0; i < 10; ++i) {
    te->inputFeed().AddScroll({0, -1});
    te.Frames(1);
  }
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.0f, 1e-4);

  // Pointer hits stop at the viewport's edge too: what is scrolled out of view
  // cannot be touched.
  text->raycastTarget = true;
  te.Frames(1);
  EXPECT_EQ(engine::ui::FindTopmostAt(*te, {300, 200}), text->gameObject());
  EXPECT_EQ(engine::ui::FindTopmostAt(*te, {300, 450}), nullptr);  // part of Body, hidden
}

TEST_F(FittedScrollText, AFitterWithoutATextSaysSoOnce) {
  GameObject* lonely = ui_test::MakeBox("Lonely", canvas, {0, 0, 50, 50});
  lonely->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::FitMode::PreferredSize;
  te.Frames(3);
  std::vector<std::string> errors = te.log().Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "ContentSizeFitter on Lonely has no Text to fit");
  EXPECT_FLOAT_EQ(lonely->GetComponent<RectTransform>()->rect().height, 50.0f);
}

}  // namespace

// Rich-text markup into styled runs: each tag, nesting, and every way markup can
// be wrong (it must then show as the text it is, never swallow words).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RichText.h"

namespace {

using engine::Color;
using engine::ui::ParseRichText;
using engine::ui::ParseRichTextColor;
using engine::ui::TextRun;

// The base alpha is 0.5 rather than 1 so that a parser which dropped the base alpha, or replaced
// it with a tag's own, would give a different colour.
constexpr Color kBase{0.9f, 0.9f, 0.9f, 0.5f};
constexpr Color kRed{1, 0, 0, 0.5f};  // a tag's colour takes the base alpha

TextRun Plain(const std::string& t) { return {t, 20, kBase, false, false}; }
// Size has no default because most styled rows must state whether the base size of 20 still holds
// inside the tag.
TextRun Styled(const std::string& t, int size, Color c, bool b = false, bool i = false) {
  return {t, size, c, b, i};
}

struct Case {
  const char* name;
  std::string markup;
  std::vector<TextRun> runs;
};

// Spells the runs out for the failure message, with size, alpha and style, since two lists can
// hold the same words and still differ.
std::string Describe(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& r : runs)
    out += "[" + r.text + " size=" + std::to_string(r.size) + " rgba=" + std::to_string(r.color.r) +
           "," + std::to_string(r.color.g) + "," + std::to_string(r.color.b) + "," +
           std::to_string(r.color.a) + (r.bold ? " b" : "") + (r.italic ? " i" : "") + "]";
  return out;
}

// Each row is parsed with size 20 and kBase, which is what Plain expects. A tag's alpha is
// multiplied by the base alpha: hex 80 is 128, so 128 / 255 * 0.5 gives about 0.251. In the
// crossed row the bold pair closes first; the <i> inside it finds no partner before </b> and stays
// as text, and the </i> left over is text too.
TEST(RichText, ParsesTheTagsTheGameUsesAndShowsEverythingElseAsText) {
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"plain", "Loading 50 %", {Plain("Loading 50 %")}},
      {"the loading percentage", "<size=15>36</size>", {Styled("36", 15, kBase)}},
      {"size around plain text",
       "a<size=30>B</size>c",
       {Plain("a"), Styled("B", 30, kBase), Plain("c")}},
      {"bold", "<b>Go</b>!", {Styled("Go", 20, kBase, true), Plain("!")}},
      {"italic", "<i>Go</i>", {Styled("Go", 20, kBase, false, true)}},
      {"colour by name", "<color=red>Hot</color>", {Styled("Hot", 20, kRed)}},
      {"colour by hex", "<color=#FF0000>Hot</color>", {Styled("Hot", 20, kRed)}},
      {"colour with alpha",
       "<color=#00ff0080>x</color>",
       {Styled("x", 20, Color(0, 1, 0, 128.0f / 255.0f * 0.5f))}},
      {"nested",
       "<b>a<i>b<size=9><color=yellow>c</color></size></i></b>d",
       {Styled("a", 20, kBase, true), Styled("b", 20, kBase, true, true),
        Styled("c", 9, Color(1, 1, 0, 0.5f), true, true), Plain("d")}},
      {"same style merges", "<b>a</b><b>b</b>", {Styled("ab", 20, kBase, true)}},
      {"unclosed tag is text", "<b>Hello", {Plain("<b>Hello")}},
      {"closing with nothing open is text", "Hi</b>", {Plain("Hi</b>")}},
      {"unknown tag is text", "<u>x</u>", {Plain("<u>x</u>")}},
      {"malformed size is text", "<size=abc>9</size>", {Plain("<size=abc>9</size>")}},
      {"zero size is text", "<size=0>9</size>", {Plain("<size=0>9</size>")}},
      {"unknown colour is text", "<color=blurple>x</color>", {Plain("<color=blurple>x</color>")}},
      {"short hex is text", "<color=#F00>x</color>", {Plain("<color=#F00>x</color>")}},
      {"a lone <", "3 < 4", {Plain("3 < 4")}},
      {"< before a tag", "a<<b>c</b>", {Plain("a<"), Styled("c", 20, kBase, true)}},
      {"unterminated tag", "a<b", {Plain("a<b")}},
      {"crossed tags: the inner one shows",
       "<b><i>x</b></i>",
       {Styled("<i>x", 20, kBase, true), Plain("</i>")}},
      {"tag names are lower case", "<B>x</B>", {Plain("<B>x</B>")}},
  };
  // The check does not stop the loop, so one run reports each row that differs.
  for (const Case& c : cases) {
    const std::vector<TextRun> got = ParseRichText(c.markup, 20, kBase);
    EXPECT_EQ(got, c.runs) << c.name << ": " << c.markup << "\n got " << Describe(got) << "\n want "
                           << Describe(c.runs);
  }
}

// Only markup that parses as a tag pair is removed. The unclosed <b> in the last check stays, just
// as it would be drawn.
TEST(RichText, PlainTextIsWhatAPlayerReads) {
  EXPECT_EQ(engine::ui::PlainText("<size=15>36</size>"), "36");
  EXPECT_EQ(engine::ui::PlainText("<b>Level</b> <color=#FFD700>Complete</color>!"),
            "Level Complete!");
  EXPECT_EQ(engine::ui::PlainText("<b>open"), "<b>open");
}

// Here no base alpha is involved: a name or six hex digits give alpha 1, and eight digits carry
// their own, so the final 00 in #33669900 gives 0. Hex digits may be of either case, while names
// must be lower case. The rows that fail leave the wanted colour blank because it is not compared.
TEST(RichText, ColoursByNameAndHex) {
  struct C {
    const char* value;
    bool ok;
    Color want;
  };
  const std::vector<C> cases = {
      {"red", true, {1, 0, 0, 1}},
      {"white", true, {1, 1, 1, 1}},
      {"black", true, {0, 0, 0, 1}},
      {"yellow", true, {1, 1, 0, 1}},
      {"blue", true, {0, 0, 1, 1}},
      {"green", true, {0, 128.0f / 255, 0, 1}},
      {"#336699", true, {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
      {"#33669900", true, {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0}},
      {"#abcdeF", true, {0xab / 255.0f, 0xcd / 255.0f, 0xef / 255.0f, 1}},
      {"#12345G", false, {}},
      {"#1234567", false, {}},
      {"", false, {}},
      {"Red", false, {}},
  };
  for (const C& c : cases) {
    auto got = ParseRichTextColor(c.value);
    // This has to be an ASSERT: going on after a mismatch could dereference an empty optional
    // below.
    ASSERT_EQ(got.has_value(), c.ok) << c.value;
    if (c.ok) {
      EXPECT_EQ(*got, c.want) << c.value;
    }
  }
}

}  // namespace

#pragma once
// Rich-text markup of UI texts, read once into styled runs: <b>, <i>, <size=N>
// and <color=#RRGGBB | #RRGGBBAA | name>, nested, each closed by its own closing
// tag (</b>, </i>, </size>, </color>). A tag the reader does not know, a
// malformed one (<size=abc>), an opening tag that is never closed and a closing
// tag with nothing open are all shown as the text they are, so a typo in
// content stays visible instead of eating the words after it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace engine::ui {

struct TextRun {
  std::string text;
  int size = 14;  // font size, in the text's own units
  Color color;    // a tag's colour takes the base alpha on top of its own
  bool bold = false;
  bool italic = false;
  bool operator==(const TextRun&) const = default;
};

// The runs of `markup` drawn at `baseSize` in `baseColor`; neighbouring runs of one
// style are merged and empty runs dropped (an empty text gives no runs).
std::vector<TextRun> ParseRichText(std::string_view markup, int baseSize, Color baseColor);
// The text a player reads: the runs' texts joined.
std::string PlainText(std::string_view markup);
// "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, white, black,
// yellow, orange, grey, ...); nullopt for anything else.
std::optional<Color> ParseRichTextColor(std::string_view value);

}  // namespace engine::ui

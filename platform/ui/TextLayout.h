#pragma once
// Lays styled runs out in lines: words wrapped at a width (a word longer than the
// width is broken between characters), "\n" starting a new line, each line as
// tall as its largest run, runs of one line sharing a baseline. The renderer draws
// from this layout and the layout components (ContentSizeFitter) measure with it,
// so a text takes the room it is drawn in.
//
// Sizes come from the current TextMetrics. Without a font (headless runs, tests)
// that is a fixed estimate per character, the same on every machine; a window
// installs its font's real metrics.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

namespace engine::ui {

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Advance width of a piece of one line, in pixels at font size px.
  virtual float Width(std::string_view utf8, int px, bool bold, bool italic) = 0;
  // Distance between baselines, and the part of it above the baseline.
  virtual float LineHeight(int px) = 0;
  virtual float Ascent(int px) = 0;
};

// The estimate without a font, shaped like DejaVu Sans: 0.32 em per space, 0.68 em
// per capital or digit, 0.58 em per other character (bold 10 % wider), lines of
// 1.17 em with 0.93 em above the baseline.
class EstimatedTextMetrics : public TextMetrics {
 public:
  float Width(std::string_view utf8, int px, bool bold, bool italic) override;
  float LineHeight(int px) override;
  float Ascent(int px) override;
};

TextMetrics& CurrentTextMetrics();
// The metrics to measure with from now on; nullptr goes back to the estimate. The
// caller keeps `m` alive while it is installed.
void SetTextMetrics(TextMetrics* m);

struct TextPiece {
  size_t run = 0;  // index into the runs
  std::string text;
  float x = 0;  // from the line's left edge
  float width = 0;
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float width = 0;
  float height = 0;    // baseline-to-baseline of its largest run
  float baseline = 0;  // from the line's top
};

struct TextBlock {
  std::vector<TextRun> runs;  // sizes in pixels
  std::vector<TextLine> lines;
  float width = 0;   // widest line
  float height = 0;  // all lines
};

// Runs whose sizes are pixels, wrapped at maxWidth pixels (0 or less: no wrapping).
TextBlock LayoutRuns(std::vector<TextRun> runs, float maxWidth, TextMetrics& m);

// A UI text as drawn: its markup (or, without rich text, the raw string) at
// fontSize units times `scale` pixels per unit, wrapped at wrapWidth pixels.
TextBlock LayoutText(std::string_view text, bool richText, int fontSize, Color color, float scale,
                     float wrapWidth, TextMetrics& m);

// Where each line starts (top-left, screen pixels, y up) for a block placed in
// `rect` by `anchor`; lines are aligned one by one.
std::vector<Vector2> PlaceLines(const TextBlock& block, const Rect& rect, TextAnchor anchor);

}  // namespace engine::ui

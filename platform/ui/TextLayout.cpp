/*
 * Breaks styled text into measured lines and works out where those lines start inside a rectangle.
 * LayoutText turns a string into pixel-sized runs and hands them to LayoutRuns, which cuts them
 * into words, blanks and newlines and feeds these to a LineBuilder in text order. The builder
 * holds back a word and the blanks before it until the word ends, because whether they fit is not
 * known sooner, so Finish must come last to flush them. PlaceLines then needs nothing but the
 * finished block, the rectangle and the anchor.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Bytes of the UTF-8 sequence that starts with b (a stray continuation byte counts
// as one character, so broken text still advances).
size_t SequenceLength(unsigned char b) {
  if (b >= 0xf0) return 4;
  if (b >= 0xe0) return 3;
  if (b >= 0xc0) return 2;
  return 1;
}

TextMetrics*& Installed() {
  static TextMetrics* m = nullptr;
  return m;
}

// The text is a view into a run's string, so the runs must neither move nor change while a
// LineBuilder is at work.
struct Unit {
  size_t run;
  std::string_view text;
};

class LineBuilder {
 public:
  LineBuilder(const std::vector<TextRun>& runs, float maxWidth, TextMetrics& m)
      : runs_(runs), maxWidth_(maxWidth), m_(m) {}

  float Width(const Unit& u) {
    const TextRun& r = runs_[u.run];
    return m_.Width(u.text, r.size, r.bold, r.italic);
  }

  void Space(const Unit& u) { spaces_.push_back(u); }
  void WordPart(const Unit& u) { word_.push_back(u); }

  // Settles the held word once it is complete. With a limit of 100, 60 already placed, a blank of
  // 5 and a word of 40, the sum 105 wraps: the blank is dropped and the word starts the next line
  // at 0. A word of 35 ends at exactly 100 and stays.
  void EndWord() {
    if (word_.empty()) return;
    float wordWidth = 0;
    for (const Unit& u : word_) wordWidth += Width(u);
    float spaceWidth = 0;
    for (const Unit& u : spaces_) spaceWidth += Width(u);
    const bool wraps = maxWidth_ > 0;
    if (!line_.pieces.empty() && wraps && x_ + spaceWidth + wordWidth > maxWidth_) {
      NewLine(word_.front().run);
    } else {
      for (const Unit& u : spaces_) Place(u, Width(u));
    }
    spaces_.clear();
    if (wraps && x_ + wordWidth > maxWidth_) {
      BreakWord();
    } else {
      for (const Unit& u : word_) Place(u, Width(u));
    }
    word_.clear();
  }

  void Newline(size_t run) {
    EndWord();
    spaces_.clear();
    NewLine(run);
  }

  // Text ending in a newline gets a last empty line, as lines_ is no longer empty then; blanks
  // alone, without a newline, give no line at all.
  std::vector<TextLine> Finish(size_t lastRun) {
    EndWord();
    if (!line_.pieces.empty() || !lines_.empty()) NewLine(lastRun);
    return std::move(lines_);
  }

 private:
  // A word wider than the whole line, character by character.
  void BreakWord() {
    for (const Unit& u : word_) {
      for (size_t i = 0; i < u.text.size();) {
        const size_t n =
            std::min(SequenceLength(static_cast<unsigned char>(u.text[i])), u.text.size() - i);
        const Unit ch{u.run, u.text.substr(i, n)};
        const float w = Width(ch);
        // The x_ > 0 test puts at least one character on a line, so a limit narrower than a
        // character does not leave empty lines between them.
        if (x_ > 0 && x_ + w > maxWidth_) NewLine(u.run);
        Place(ch, w);
        i += n;
      }
    }
  }

  void Place(const Unit& u, float w) {
    if (line_.pieces.empty() || line_.pieces.back().run != u.run)
      line_.pieces.push_back({u.run, std::string(), x_, 0});
    TextPiece& p = line_.pieces.back();
    p.text.append(u.text);
    p.width += w;
    x_ += w;
    line_.width = x_;
  }

  void NewLine(size_t runForEmpty) {
    float height = 0, baseline = 0;
    auto measure = [&](size_t run) {
      height = std::max(height, m_.LineHeight(runs_[run].size));
      baseline = std::max(baseline, m_.Ascent(runs_[run].size));
    };
    for (const TextPiece& p : line_.pieces) measure(p.run);
    // An empty line has no piece to measure, so the run passed in gives its height.
    if (line_.pieces.empty()) measure(runForEmpty);
    line_.height = height;
    line_.baseline = baseline;
    // Trailing spaces take no room when the line is aligned.
    if (!line_.pieces.empty()) {
      TextPiece& last = line_.pieces.back();
      const size_t keep = last.text.find_last_not_of(" \t");
      if (keep != std::string::npos && keep + 1 < last.text.size()) {
        last.text.resize(keep + 1);
        last.width = Width({last.run, last.text});
        line_.width = last.x + last.width;
      }
    }
    lines_.push_back(std::move(line_));
    line_ = {};
    x_ = 0;
  }

  const std::vector<TextRun>& runs_;
  float maxWidth_;
  TextMetrics& m_;
  std::vector<TextLine> lines_;
  TextLine line_;
  float x_ = 0;
  std::vector<Unit> spaces_, word_;
};

}  // namespace

float EstimatedTextMetrics::Width(std::string_view s, int px, bool bold, bool) {
  float em = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ')
      em += 0.32f;
    else if (c == '\t')
      em += 1.28f;
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
      em += 0.68f;
    else
      em += 0.58f;
    i += SequenceLength(c);
  }
  return em * static_cast<float>(px) * (bold ? 1.1f : 1.0f);
}

float EstimatedTextMetrics::LineHeight(int px) { return 1.17f * static_cast<float>(px); }
float EstimatedTextMetrics::Ascent(int px) { return 0.93f * static_cast<float>(px); }

TextMetrics& CurrentTextMetrics() {
  static EstimatedTextMetrics estimate;
  TextMetrics* m = Installed();
  return m ? *m : estimate;
}

void SetTextMetrics(TextMetrics* m) { Installed() = m; }

TextBlock LayoutRuns(std::vector<TextRun> runs, float maxWidth, TextMetrics& m) {
  TextBlock block;
  block.runs = std::move(runs);
  // Without runs, the size() - 1 below would wrap round.
  if (block.runs.empty()) return block;
  LineBuilder b(block.runs, maxWidth, m);
  for (size_t r = 0; r < block.runs.size(); ++r) {
    const std::string_view s = block.runs[r].text;
    size_t i = 0;
    while (i < s.size()) {
      const char c = s[i];
      if (c == '\n') {
        b.Newline(r);
        ++i;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        const size_t end = std::min(s.find_first_not_of(" \t\r", i), s.size());
        b.EndWord();
        // A stretch that starts with a carriage return ends the word but adds no blank, so a
        // carriage return before a newline leaves just the newline.
        if (c != '\r') b.Space({r, s.substr(i, end - i)});
        i = end;
      } else {
        const size_t end = std::min(s.find_first_of(" \t\r\n", i), s.size());
        // The word is not ended at the run's end, so one whose style changes halfway still wraps
        // as a whole.
        b.WordPart({r, s.substr(i, end - i)});
        i = end;
      }
    }
  }
  block.lines = b.Finish(block.runs.size() - 1);
  for (const TextLine& l : block.lines) {
    block.width = std::max(block.width, l.width);
    block.height += l.height;
  }
  return block;
}

TextBlock LayoutText(std::string_view text, bool richText, int fontSize, Color color, float scale,
                     float wrapWidth, TextMetrics& m) {
  std::vector<TextRun> runs;
  if (richText) {
    runs = ParseRichText(text, fontSize, color);
  } else if (!text.empty()) {
    runs.push_back({std::string(text), fontSize, color, false, false});
  }
  for (TextRun& r : runs)
    r.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(r.size) * scale)));
  return LayoutRuns(std::move(runs), wrapWidth, m);
}

std::vector<Vector2> PlaceLines(const TextBlock& block, const Rect& rect, TextAnchor anchor) {
  // Relies on the order of TextAnchor: MiddleRight is 5, so column 2 and row 1. For a rectangle
  // from y 100 to 160 and a block 20 high, top is 160, 140 or 120 for the three rows.
  const int a = static_cast<int>(anchor);
  const int col = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
  float top = row == 0   ? rect.yMax()
              : row == 1 ? rect.y + (rect.height + block.height) / 2
                         : rect.y + block.height;
  std::vector<Vector2> out;
  for (const TextLine& l : block.lines) {
    const float x = col == 0   ? rect.x
                    : col == 1 ? rect.x + (rect.width - l.width) / 2
                               : rect.xMax() - l.width;
    // Rounds the result but not top itself, so rounding errors do not add up from line to line.
    out.push_back({std::round(x), std::round(top)});
    top -= l.height;
  }
  return out;
}

}  // namespace engine::ui

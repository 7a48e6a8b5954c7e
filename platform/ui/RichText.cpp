/*
 * Turns markup into runs of text that share one style. Tokenize cuts the string into literal text
 * and recognised tags, Pair marks the tags that have a partner, and ParseRichText walks the tokens
 * with a stack of styles. Whatever is not a paired tag comes out as ordinary characters, so
 * malformed markup stays visible instead of failing. Tokens only view the markup, which must
 * outlive them; the runs own copies.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <charconv>

namespace engine::ui {

namespace {

enum class TagKind { Bold, Italic, Size, Color };

struct Token {
  bool tag = false;  // else literal text
  bool closing = false;
  TagKind kind = TagKind::Bold;
  int size = 0;
  Color color;
  std::string_view raw;  // the characters it came from
  bool paired = false;   // a tag with its partner found
};

// Accepts 1 to 9999 in at most four characters. The end check rejects trailing characters such as
// "12px", and n <= 0 rejects "0" and "-5".
std::optional<int> ParseSize(std::string_view v) {
  int n = 0;
  if (v.empty() || v.size() > 4) return std::nullopt;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size() || n <= 0) return std::nullopt;
  return n;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The tag inside the angle brackets, when it is one we know.
std::optional<Token> ReadTag(std::string_view body) {
  Token t;
  t.tag = true;
  if (!body.empty() && body[0] == '/') {
    t.closing = true;
    body.remove_prefix(1);
    if (body == "b")
      t.kind = TagKind::Bold;
    else if (body == "i")
      t.kind = TagKind::Italic;
    else if (body == "size")
      t.kind = TagKind::Size;
    else if (body == "color")
      t.kind = TagKind::Color;
    else
      return std::nullopt;
    return t;
  }
  if (body == "b") {
    t.kind = TagKind::Bold;
  } else if (body == "i") {
    t.kind = TagKind::Italic;
  } else if (body.starts_with("size=")) {
    auto n = ParseSize(body.substr(5));
    if (!n) return std::nullopt;
    t.kind = TagKind::Size;
    t.size = *n;
  } else if (body.starts_with("color=")) {
    auto c = ParseRichTextColor(body.substr(6));
    if (!c) return std::nullopt;
    t.kind = TagKind::Color;
    t.color = *c;
  } else {
    return std::nullopt;
  }
  return t;
}

// Literal text is gathered lazily: textStart marks where the pending stretch begins, and it is
// flushed only when a recognised tag or the end of the string is reached.
std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t textStart = 0;
  auto flushText = [&](size_t end) {
    if (end <= textStart) return;
    Token t;
    t.raw = s.substr(textStart, end - textStart);
    out.push_back(t);
  };
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    const size_t close = s.find('>', i + 1);
    const size_t nextOpen = s.find('<', i + 1);
    if (close == std::string_view::npos ||
        (nextOpen != std::string_view::npos && nextOpen < close)) {
      ++i;  // a '<' that opens nothing is a character
      continue;
    }
    auto tag = ReadTag(s.substr(i + 1, close - i - 1));
    if (!tag) {
      // An unknown tag is skipped without moving textStart, so it stays in the pending text.
      // Nothing is missed by jumping past it, as the check above ensures there is no other '<'
      // inside.
      i = close + 1;
      continue;
    }
    flushText(i);
    tag->raw = s.substr(i, close + 1 - i);
    out.push_back(*tag);
    i = close + 1;
    textStart = i;
  }
  flushText(s.size());
  return out;
}

// Pairs each closing tag with the innermost open tag of its kind; tags left over
// (never closed, closed by nothing, or crossed by another pair) stay unpaired.
void Pair(std::vector<Token>& tokens) {
  std::vector<size_t> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (!t.tag) continue;
    if (!t.closing) {
      open.push_back(i);
      continue;
    }
    // Searches down from the innermost open tag. In "<b>x<i>y</b>z</i>" the </b> passes over <i>
    // to reach <b>, and both are paired.
    size_t k = open.size();
    while (k > 0 && tokens[open[k - 1]].kind != t.kind) --k;
    if (k == 0) continue;
    tokens[open[k - 1]].paired = true;
    t.paired = true;
    // Drops the partner and every tag opened after it. In the example above <i> is forgotten, so
    // </i> finds nothing and both italic tags show as text; the surviving pairs therefore nest
    // properly.
    open.resize(k - 1);
  }
}

struct Style {
  int size;
  Color color;
  bool bold, italic;
};

// Extends the last run when the style is the same, so an unpaired tag or a pair that changes
// nothing does not split the text.
void Append(std::vector<TextRun>& runs, std::string_view text, const Style& s) {
  if (text.empty()) return;
  if (!runs.empty()) {
    TextRun& last = runs.back();
    if (last.size == s.size && last.color == s.color && last.bold == s.bold &&
        last.italic == s.italic) {
      last.text.append(text);
      return;
    }
  }
  runs.push_back({std::string(text), s.size, s.color, s.bold, s.italic});
}

struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};
constexpr std::array<NamedColor, 23> kNames{{
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
}};

}  // namespace

// Takes "#rrggbb", "#rrggbbaa" or a name from the table, matched case-sensitively. Without alpha
// digits the colour is opaque: "#ff8000" gives 1, 128 / 255, 0 and alpha 1.
std::optional<Color> ParseRichTextColor(std::string_view v) {
  if (!v.empty() && v[0] == '#') {
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); i += 2) {
      const int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(c[0], c[1], c[2], c[3]);
  }
  for (const NamedColor& n : kNames)
    if (n.name == v)
      return Color(static_cast<float>((n.rgb >> 16) & 0xff) / 255.0f,
                   static_cast<float>((n.rgb >> 8) & 0xff) / 255.0f,
                   static_cast<float>(n.rgb & 0xff) / 255.0f, 1.0f);
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view markup, int baseSize, Color baseColor) {
  std::vector<Token> tokens = Tokenize(markup);
  Pair(tokens);
  // The bottom entry is the base style. Only paired tags push or pop, so it is never removed and
  // back() is valid throughout.
  std::vector<Style> stack{{baseSize, baseColor, false, false}};
  std::vector<TextRun> runs;
  for (const Token& t : tokens) {
    if (!t.tag || !t.paired) {
      Append(runs, t.raw, stack.back());
      continue;
    }
    if (t.closing) {
      stack.pop_back();  // pairs nest, so the top is this tag's own style
      continue;
    }
    Style s = stack.back();
    switch (t.kind) {
      case TagKind::Bold:
        s.bold = true;
        break;
      case TagKind::Italic:
        s.italic = true;
        break;
      case TagKind::Size:
        s.size = t.size;
        break;
      case TagKind::Color:
        // Alpha multiplies the base colour's, not the enclosing tag's, so text faded through its
        // base colour stays faded: alpha 0.8 over a base of 0.5 gives 0.4.
        s.color = Color(t.color.r, t.color.g, t.color.b, t.color.a * baseColor.a);
        break;
    }
    stack.push_back(s);
  }
  return runs;
}

// Goes through the full parser so that exactly the tags hidden in drawing are removed and unpaired
// ones stay. The size and colour passed do not affect the text.
std::string PlainText(std::string_view markup) {
  std::string out;
  for (const TextRun& r : ParseRichText(markup, 14, Color::white())) out += r.text;
  return out;
}

}  // namespace engine::ui

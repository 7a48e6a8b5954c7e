/*
 * Passes each line to stderr while echo is on, then to the registered sinks; Info and Error go
 * through Write, so there is a single path. The sinks, the next id and the echo flag live in one
 * static state with no lock, so callers must not log and change sinks from several threads at
 * once. LogCapture is a sink too, and answers its queries from copies of the lines. Write sends
 * text on unchanged, so outside text has to go through Printable or Quoted first.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
  std::map<int, log::Sink> sinks;
  int next = 1;
  bool echo = true;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

namespace log {
void Write(LogLevel level, std::string_view text) {
  auto& s = State();
  if (s.echo) {
    std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info] ",
                 static_cast<int>(text.size()), text.data());
  }
  // Copy the ids first: a sink may remove itself.
  std::vector<int> ids;
  for (auto& [id, sink] : s.sinks) ids.push_back(id);
  // Each id is looked up again because an earlier sink may have removed a later one. A sink added
  // during this loop first hears the next line.
  for (int id : ids) {
    auto it = s.sinks.find(id);
    if (it != s.sinks.end()) it->second(level, text);
  }
}
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char ch : text) {
    if (ch < 0x20 || ch == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", ch);
      out += buf;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}
namespace {
// Length of the UTF-8 sequence starting at text[i], or 0 when it is not one.
size_t Utf8Length(std::string_view text, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = b(i);
  // The lead byte's top bits give the length: 0xc3 starts two bytes, while a stray continuation
  // byte such as 0x80 matches no pattern and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xc0) != 0x80) return 0;
  // Overlong forms, surrogates and values past U+10FFFF are not text either.
  if (n == 2 && c < 0xc2) return 0;
  // For example e0 80 80 is overlong and ed a0 80 would be the surrogate U+D800.
  if (n == 3 && ((c == 0xe0 && b(i + 1) < 0xa0) || (c == 0xed && b(i + 1) >= 0xa0))) return 0;
  if (n == 4 && ((c == 0xf0 && b(i + 1) < 0x90) || c > 0xf4 || (c == 0xf4 && b(i + 1) >= 0x90)))
    return 0;
  return n;
}
}  // namespace

std::string Quoted(std::string_view text, size_t max) {
  std::string out;
  out.reserve(std::min(text.size(), max) + 16);
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    const size_t n = Utf8Length(text, i);
    // `max` counts bytes of the input, not of the output, where an escaped byte takes four. With
    // max 4, "abc" plus a two-byte character stops at 3, giving "abc... (5 bytes)".
    if (i + std::max<size_t>(n, 1) > max) break;
    if (n == 0 || ch < 0x20 || ch == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", ch);
      out += buf;
      i += 1;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }
int AddSink(Sink sink) {
  auto& s = State();
  // Ids only count up, so removing an old id again cannot hit a newer sink.
  int id = s.next++;
  s.sinks[id] = std::move(sink);
  return id;
}
void RemoveSink(int id) { State().sinks.erase(id); }
void SetEcho(bool on) { State().echo = on; }
bool Echo() { return State().echo; }
}  // namespace log

LogCapture::LogCapture() {
  // The sink keeps `this`, so the object must stay at its address until the destructor removes the
  // sink.
  sink_ = log::AddSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}
LogCapture::~LogCapture() { log::RemoveSink(sink_); }

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}
std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}
bool LogCapture::Has(std::string_view text) const { return Count(text) > 0; }
bool LogCapture::HasPrefix(std::string_view prefix) const {
  for (auto& l : lines_)
    if (std::string_view(l.text).substr(0, prefix.size()) == prefix) return true;
  return false;
}
int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.text == text) ++n;
  return n;
}

}  // namespace engine

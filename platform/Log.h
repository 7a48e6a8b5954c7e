#pragma once
// Developer log: info and error lines. Lines go to stderr (readable form) and to
// every registered sink (the trace writer, tests capturing lines).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace log {
void Info(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Text from outside the game (links, message data) with control characters shown
// as \xHH, so one value cannot forge extra log lines.
std::string Printable(std::string_view text);

// A value from outside quoted in a message: control characters and bytes that are
// not UTF-8 shown as \xHH, cut to at most `max` bytes of the value (on a character
// boundary) with its whole size added, so no value makes a line unbounded.
constexpr size_t kQuotedMax = 200;
std::string Quoted(std::string_view text, size_t max = kQuotedMax);

using Sink = std::function<void(LogLevel, std::string_view)>;
int AddSink(Sink sink);
void RemoveSink(int id);
// stderr echo; on by default, tests switch it off (IRONVALE_LOG=1 turns it back on).
void SetEcho(bool on);
bool Echo();
}  // namespace log

// Collects every line written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Texts() const;
  std::vector<std::string> Errors() const;
  bool Has(std::string_view text) const;            // a line exactly equal
  bool HasPrefix(std::string_view prefix) const;    // a line starting with it
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int sink_;
};

}  // namespace engine

#pragma once
// Scenario files: one command per line, `#` comments, blank lines. Words are
// separated by spaces; a double-quoted string is one word that keeps its spaces,
// with \" and \\ as escapes. The whole file is parsed (and its values checked)
// before anything runs. The commands are described in docs/scenarios.md.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace ironvale {

struct ScenarioWord {
  std::string text;
  bool quoted = false;
};

struct ScenarioCommand {
  int line = 0;
  std::string name;                // "start", "frames", "pref", "expect", ...
  std::string sub;                 // the second word of two-word commands: "set", "scene", ...
  std::vector<ScenarioWord> args;  // the remaining words
};

// The first line of a recorded session (app/Recorder.h): the run it came from, so a
// replay starts the same way unless the command line says otherwise.
//   # ironvale-recording seed 0 screen 1280x720 platform desktop
struct RecordingHeader {
  uint64_t seed = 0;
  int screenWidth = 1280;
  int screenHeight = 720;
  engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop;
};
std::string RecordingHeaderLine(const RecordingHeader& h);
// The header when `line` is one; nullopt for any other line. A line that starts like
// a header but does not read as one is a ScenarioError.
std::optional<RecordingHeader> ParseRecordingHeader(const std::string& line,
                                                    const std::string& file);
// The header of a scenario file, read from its first line only (before the window
// opens, whose size it may give). nullopt for an unreadable file or no header.
std::optional<RecordingHeader> ReadRecordingHeader(const std::filesystem::path& file);

struct Scenario {
  std::string file;           // as shown in messages
  std::filesystem::path dir;  // folder of the file, for scene paths in `start`
  std::vector<ScenarioCommand> commands;
  std::optional<RecordingHeader> recording;  // a recorded session's header line
  // "FILE:LINE: warning: ..." lines the run goes on after (a recording cut off
  // mid-line); the caller prints them.
  std::vector<std::string> warnings;
};

// A problem in a scenario file: syntax, an unknown command, a bad value, or an
// unreadable file. what() is "FILE:LINE: message" (or "FILE: message").
class ScenarioError : public std::runtime_error {
 public:
  ScenarioError(const std::string& file, int line, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int line_;
  std::string message_;
};

// Splits one line into words; throws ScenarioError on an unterminated quote.
std::vector<ScenarioWord> SplitScenarioLine(const std::string& line, const std::string& file,
                                            int lineNo);

// Parses and checks every line. Throws ScenarioError at the first bad line.
Scenario ParseScenario(const std::string& text, const std::string& file);
// Reads and parses a file; an unreadable file is a ScenarioError too.
Scenario LoadScenarioFile(const std::filesystem::path& file);

// Number parsing shared with the runner: the whole text must be the number.
bool ParseIntText(const std::string& s, long long& out);
bool ParseFloatText(const std::string& s, double& out);  // finite values only
// "left", "right", "middle" as mouse button 0, 1, 2; -1 for anything else.
int MouseButtonIndex(const std::string& name);

}  // namespace ironvale

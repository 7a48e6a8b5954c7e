#pragma once
// Scenario files: one command per line, `#` comments, blank lines. Words are
// separated by spaces; a double-quoted string is one word that keeps its spaces,
// with \" and \\ as escapes. The whole file is parsed (and its values checked)
// before anything runs. The commands are described in docs/scenarios.md.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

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

struct Scenario {
  std::string file;           // as shown in messages
  std::filesystem::path dir;  // folder of the file, for scene paths in `start`
  std::vector<ScenarioCommand> commands;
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

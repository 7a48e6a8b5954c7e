// What the game prints when it starts without a window: only what the player asked for. No
// display or sound library gets to say anything (a headless run never starts SDL's video or
// audio), and a machine without a display says so in one line before playing headless.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/Process.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

// The game with no display, no sound server and no runtime folder in its environment.
testing_support::ProcessResult RunBare(const fs::path& dir, std::vector<std::string> args) {
  std::vector<std::string> all = {"-u",        "DISPLAY",         "-u", "WAYLAND_DISPLAY",
                                  "-u",        "XDG_RUNTIME_DIR", "-u", "SDL_VIDEODRIVER",
                                  "-u",        "SDL_AUDIODRIVER", "-u", "PULSE_SERVER",
                                  IRONVALE_EXE};
  all.insert(all.end(), args.begin(), args.end());
  return testing_support::RunProcess("/usr/bin/env", all, dir);
}

// Lines the game itself writes on a headless run: its own notice, the echoed trace and log
// lines, and the closing summary.
bool OwnLine(const std::string& line) {
  return line.rfind("Ironvale ", 0) == 0 || line.rfind("[", 0) == 0 ||
         line.rfind("Demo ", 0) == 0 || line.rfind("Autoplay ", 0) == 0;
}

class QuietStart : public testing::Test {
 protected:
  void SetUp() override { dir_ = testing_support::MakeTempDir("quiet"); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// A scenario run writes nothing on standard output, and on standard error only the game's
// own log lines.
TEST_F(QuietStart, AScenarioRunPrintsOnlyTheGamesLog) {
  std::ofstream(dir_ / "menu.scn") << "start 1\nseconds 1\nexpect scene 1\n";
  auto r = RunBare(
      dir_, {"--script", (dir_ / "menu.scn").string(), "--data-dir", (dir_ / "data").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  std::istringstream lines(r.err);
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.rfind("[info] ", 0) == 0 || line.rfind("[error] ", 0) == 0)
        << "not the game's own: " << line;
}

// The demo (--headless) and a start without a display each print only the game's own lines.
TEST_F(QuietStart, HeadlessStartsPrintOnlyTheGamesOwnLines) {
  struct Case {
    std::vector<std::string> args;
    const char* firstLine;
  };
  for (const Case& c : {
           Case{{"--headless"}, "no window (--headless); playing the demo scenario"},
           Case{{},
                "no window (no display (neither DISPLAY nor WAYLAND_DISPLAY is set)); playing "
                "the autoplay script headless."},
       }) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", (dir_ / "data").string()});
    auto r = RunBare(dir_, args);
    SCOPED_TRACE(r.err.substr(0, 400));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    std::istringstream lines(r.err);
    std::string first;
    std::getline(lines, first);
    EXPECT_NE(first.find(c.firstLine), std::string::npos) << first;
    for (std::string line; std::getline(lines, line);)
      EXPECT_TRUE(OwnLine(line)) << "not the game's own: " << line;
  }
}

}  // namespace

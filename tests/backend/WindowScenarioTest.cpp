// A level played by input in a real window (a virtual X display): the window's
// own bindings must leave a scenario's axes and buttons alone and must not let
// the pointer's first jump turn the view, so the same script that wins headless
// wins in the window. Skipped when xvfb-run is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowScenario, TheFirstLevelIsWonByInputInAWindowAsHeadless) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (tools/setup.sh installs it)";
  const fs::path dir = testing_support::MakeTempDir("window-scenario");
  const fs::path script =
      testing_support::SourceContentDir() / "tests/scenarios/mission1_level1_by_input.scn";
  const std::string cmd =
      "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x720x24\" \"" IRONVALE_EXE
      "\" --window --screen 1280x720 --script \"" +
      script.string() + "\" --data-dir \"" + (dir / "data").string() + "\" 2>\"" +
      (dir / "stderr.txt").string() + "\"";
  const int code = std::system(cmd.c_str());
  std::ifstream err(dir / "stderr.txt");
  const std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  std::string failures;
  for (size_t at = text.find("[error]"); at != std::string::npos; at = text.find("[error]", at + 1))
    failures += text.substr(at, text.find('\n', at) - at) + "\n";
  EXPECT_EQ(code, 0) << failures;
}

}  // namespace

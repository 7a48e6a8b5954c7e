// The window's command-line flags and the scenario command `screenshot` without a
// window.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Cli.h"
#include "app/GameTypes.h"
#include "app/Runner.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

// Parses with a made-up environment in which only HOME is set, so the results do not depend on the
// machine running the tests.
ironvale::CliParse Parse(const std::vector<std::string>& args) {
  return ironvale::ParseCommandLine(
      args,
      [](const char* name) -> const char* {
        return std::string(name) == "HOME" ? "/home/p" : nullptr;
      },
      "/opt/bin");
}

// --script implies headless and --window takes that back, in whichever order the flags come.
// --autoplay alone does not imply headless.
TEST(WindowFlags, ScriptIsHeadlessUnlessWindowIsGiven) {
  struct Case {
    std::vector<std::string> args;
    bool headless, window, autoplay;
  } cases[] = {
      {{"--script", "a.scn"}, true, false, false},
      {{"--window", "--script", "a.scn"}, false, true, false},
      {{"--autoplay"}, false, false, true},
      {{"--autoplay", "--headless"}, true, false, true},
      {{}, false, false, false},  // plays in the window
  };
  for (const Case& c : cases) {
    auto r = Parse(c.args);
    // On a parse error options is empty, so this has to stop the test before the lines below
    // dereference it.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->headless, c.headless) << ::testing::PrintToString(c.args);
    EXPECT_EQ(r.options->window, c.window);
    EXPECT_EQ(r.options->autoplay, c.autoplay);
  }
}

TEST(WindowFlags, ScreenshotsGoToTheDataFolderUnlessToldOtherwise) {
  auto r = Parse({"--data-dir", "d"});
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->screenshotDir, fs::path("d"));
  // Flags accept their value as the next argument or after an equals sign; both forms are used
  // here.
  r = Parse({"--data-dir", "d", "--screenshot-dir=shots"});
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->screenshotDir, fs::path("shots"));
}

TEST(WindowFlags, ContradictionsAreBadArguments) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--window", "--headless"}, "--window and --headless exclude each other"},
      {{"--autoplay", "--script", "a.scn"}, "--script and --autoplay exclude each other"},
      {{"--window=yes"}, "--window takes no value"},
      {{"--screenshot-dir"}, "--screenshot-dir needs a value"},
  };
  for (const Case& c : cases) {
    auto r = Parse(c.args);
    EXPECT_FALSE(r.options) << c.message;
    // Searches for a part of the text, so the parser may put more around the message.
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
}

// The runner gets no hooks here, so screenshot has nothing to call. The run still passes, which
// lets one script serve with and without a window.
TEST(ScreenshotCommand, HeadlessItLogsOneLineAndSavesNothing) {
  ironvale::RegisterGameTypes();
  testing_support::TestEngine e;
  ironvale::ScenarioRunner runner(*e);
  auto out = runner.RunText("frames 1\nscreenshot menu\n");
  EXPECT_TRUE(out.passed()) << out.message;
  EXPECT_TRUE(e.log().Has("screenshot menu: no window, nothing saved"));
  EXPECT_FALSE(fs::exists(e.dataDir() / "menu.png"));
}

// The name is checked before the hook is called, so calls stays 0 and no path outside the folder,
// or hidden file, reaches the code that saves.
TEST(ScreenshotCommand, TheNameIsAPlainFileName) {
  ironvale::RegisterGameTypes();
  for (const char* name : {"../up", "a/b", ".hidden"}) {
    testing_support::TestEngine e;
    int calls = 0;
    ironvale::ScenarioHooks hooks;
    // A hook reports through its return value: an empty string means success, any other text is
    // the error.
    hooks.screenshot = [&calls](engine::Engine&, const std::string&) {
      ++calls;
      return std::string();
    };
    ironvale::ScenarioRunner runner(*e, hooks);
    auto out = runner.RunText(std::string("screenshot \"") + name + "\"\n");
    EXPECT_EQ(out.exitCode, 2) << name;
    EXPECT_NE(out.message.find("is not a plain file name"), std::string::npos) << out.message;
    EXPECT_EQ(calls, 0) << name;
  }
}

TEST(ScreenshotCommand, AWindowHookGetsTheNameAndItsErrorStopsTheRun) {
  ironvale::RegisterGameTypes();
  testing_support::TestEngine e;
  std::vector<std::string> names;
  ironvale::ScenarioHooks hooks;
  hooks.screenshot = [&names](engine::Engine&, const std::string& name) {
    names.push_back(name);
    // The name is already stored, so the size is 2 during the second call, and that call fails.
    return names.size() == 2 ? std::string("disk full") : std::string();
  };
  ironvale::ScenarioRunner runner(*e, hooks);
  auto out = runner.RunText("screenshot one\nscreenshot two\nscreenshot three\n", "s.scn");
  EXPECT_EQ(out.exitCode, 2);
  // The message carries the script's name and the line that failed. The third screenshot is not
  // run, which is why names ends at two.
  EXPECT_EQ(out.message, "s.scn:2: screenshot: disk full");
  EXPECT_EQ(names, (std::vector<std::string>{"one", "two"}));
}

}  // namespace

// The menu flow through the real executable: the first start of a fresh install
// (tests/scenarios/menu_to_level4.scn) and a second start over the same data
// folder, which must skip the consent panels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "tests/support/Process.h"
#include "tests/support/TestEngine.h"


namespace {

namespace fs = std::filesystem;

using RunResult = testing_support::ProcessResult;

// Each test gets its own temporary folder for scripts and saved data, removed in TearDown, so no
// stored consent carries over between tests.
class MenuFlow : public testing::Test {
 protected:
  void SetUp() override { dir_ = testing_support::MakeTempDir("menuflow"); }
  void TearDown() override { fs::remove_all(dir_); }

  // Two calls with the same data folder act as two starts of one installation: what the first
  // process saves there is what the second finds.
  RunResult Script(const fs::path& script, const fs::path& data) {
    return testing_support::RunProcess(IRONVALE_EXE,
                                       {"--script", script.string(), "--data-dir", data.string()},
                                       dir_);
  }

  fs::path Write(const std::string& name, const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game process opens it.
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }

  fs::path dir_;
};

TEST_F(MenuFlow, AReturningPlayerGoesFromTheSplashToTheMainMenuWithoutConsentPanels) {
  const fs::path data = dir_ / "data";
  const fs::path first =
      testing_support::SourceContentDir() / "tests" / "scenarios" / "menu_to_level4.scn";
  const RunResult agreed = Script(first, data);
  ASSERT_EQ(agreed.exitCode, 0) << agreed.err;
  {
    // Reading the settings file directly tells a first run that failed to save consent from a
    // second run that ignores it.
    engine::SettingsStore saved(data / "settings.ivs");
    saved.Load();
    ASSERT_EQ(saved.GetInt("ConsentAd"), 1);
  }

  // This script presses nothing: the splash must hold for 30 frames plus 5.4 seconds and be gone
  // 0.2 seconds later, and level 4 is expected from the first run's saved settings.
  const RunResult again = Script(Write("second.scn",
                                       "start 0\n"
                                       "frames 30\n"
                                       "expect active ConsentUntick false\n"
                                       "expect active ConsentTick false\n"
                                       "expect active UserSplash true\n"
                                       "seconds 5.4\n"
                                       "expect scene 0\n"
                                       "seconds 0.2\n"
                                       "expect scene 1\n"
                                       "expect pref ConsentAd 1\n"
                                       "expect pref CurrentLevel 4\n"),
                                 data);
  EXPECT_EQ(again.exitCode, 0) << again.err;
}

}  // namespace

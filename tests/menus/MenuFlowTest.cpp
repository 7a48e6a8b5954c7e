// The menu flow through the real executable: the first start of a fresh install
// (tests/scenarios/menu_to_level4.scn) and a second start over the same data
// folder, which must skip the consent panels.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "tests/support/TestEngine.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::string err;
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class MenuFlow : public testing::Test {
 protected:
  void SetUp() override { dir_ = testing_support::MakeTempDir("menuflow"); }
  void TearDown() override { fs::remove_all(dir_); }

  RunResult Script(const fs::path& script, const fs::path& data) {
    const std::string exe = IRONVALE_EXE;
    if (!fs::exists(exe)) {
      ADD_FAILURE() << exe << " is missing: build the ironvale target";
      return {};
    }
    std::vector<std::string> args = {exe, "--script", script.string(), "--data-dir", data.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errFile = (dir_ / "stderr.txt").string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    RunResult r;
    const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
      ADD_FAILURE() << "could not start " << exe;
      return r;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.err = ReadFile(errFile);
    return r;
  }

  fs::path Write(const std::string& name, const std::string& text) {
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
    engine::SettingsStore saved(data / "settings.ivs");
    saved.Load();
    ASSERT_EQ(saved.GetInt("ConsentAd"), 1);
  }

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

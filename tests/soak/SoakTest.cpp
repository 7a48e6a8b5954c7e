// The soak: the first mission's levels played back to back in one process, level load -> play ->
// result -> next or restart, the way a long session goes. Memory must settle: what the process
// holds after the last level stays within a few percent of what it held after level 10, and a
// leak-checking build finds nothing at exit (tools/soak.sh runs 200 levels under LeakSanitizer).
// The default run plays a short soak; IRONVALE_SOAK_LEVELS=N plays N levels.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "app/Runner.h"
#include "app/Scenario.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "tests/support/LogFaults.h"
#include "tests/support/TestEngine.h"

#if defined(__SANITIZE_ADDRESS__)
#define IRONVALE_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IRONVALE_SOAK_ASAN 1
#endif
#endif
#ifdef IRONVALE_SOAK_ASAN
// From the sanitizer runtime (GCC's and clang's); declared here because GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

namespace fs = std::filesystem;

struct MemorySample {
  int level = 0;
  long long rssBytes = 0;
  long long heapBytes = 0;  // bytes handed out by the allocator and not yet freed
};

std::vector<MemorySample>& Samples() {
  static std::vector<MemorySample> samples;
  return samples;
}

long long RssBytes() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

long long HeapBytes() {
#ifdef IRONVALE_SOAK_ASAN
  // The sanitizer's allocator serves every allocation; malloc's own figures stay empty.
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<long long>(mallinfo2().uordblks);
#endif
}

// `call Soak.Measure N` in the soak scenario: memory after level N.
void Measure(int level) { Samples().push_back({level, RssBytes(), HeapBytes()}); }

// One level, from its scene load (frozen behind Play) to the next scene load. Every fifth level
// runs out of time (the level's own timer and time-up dialog, then Restart), every fifth fails
// (Restart), the others succeed (Next, which moves CurrentLevel on; after the mission's last
// level it leads to the mission screen, whose Level1 button starts the round again).
std::string LevelBlock(int level, int& currentLevel) {
  std::string s =
      "# level " + std::to_string(level) + ", CurrentLevel " + std::to_string(currentLevel) + "\n";
  s += "seconds 1\nexpect timescale 0\npress PlayButton\nexpect timescale 1\n";
  // A little play: walk, look and fire.
  s += "axis Vertical 1\naxis \"Mouse X\" 0.3\nbutton Fire1 down\nseconds 1\n";
  s += "axis Vertical 0\naxis \"Mouse X\" 0\nbutton Fire1 up\nframes 2\n";
  switch (level % 5) {
    case 4:
      s += "call TimeController.starton_failtime\nseconds 11\n";
      s += "expect active FailedPanel true\npress FailedRestart\n";
      break;
    case 2:
      s += "call GameDialogs.Dia_Failed\nframes 2\nexpect active FailedPanel true\n";
      s += "press FailedRestart\n";
      break;
    default:
      s += "call GameDialogs.Dia_Success\nframes 2\nexpect active SuccessPanel true\n";
      s += "press NextButton\n";
      if (currentLevel == 10) {
        s += "frames 2\nexpect scene \"Mission 1\"\nseconds 1\npress Level1\nseconds 5.2\n";
        currentLevel = 1;
      } else {
        ++currentLevel;
      }
      break;
  }
  s += "frames 2\nexpect scene \"GamePlay 7\"\nexpect pref CurrentLevel " +
       std::to_string(currentLevel) + "\n";
  s += "call Soak.Measure " + std::to_string(level) + "\n";
  return s;
}

int SoakLevels() {
  const char* env = std::getenv("IRONVALE_SOAK_LEVELS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 3;
}

TEST(Soak, LevelsPlayedBackToBackLeaveMemoryWhereItSettled) {
  const int levels = SoakLevels();
  ironvale::RegisterGameTypes();
  engine::Registry::Get().StaticOp("Soak.Measure", &Measure);
  Samples().clear();

  // A plain engine: a log capture would keep every line of the run and grow by itself.
  engine::log::SetEcho(std::getenv("IRONVALE_LOG") != nullptr);
  const fs::path data = testing_support::MakeTempDir("soak");
  engine::EngineConfig config;
  config.contentDir = testing_support::SourceContentDir();
  config.dataDir = data;
  int errors = 0;
  const int sink =
      engine::log::AddSink([&errors](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error &&
            !testing_support::IsMessagingDeveloperLine(std::string(text)))
          ++errors;
      });
  std::string text =
      "pref set CurrentLevel int 1\npref set LevelOpen int 10\n"
      "static set GlobalScripts.CurrLevelIndex 0\nstart \"GamePlay 7\"\n";
  int currentLevel = 1;
  for (int level = 1; level <= levels; ++level) text += LevelBlock(level, currentLevel);
  // IRONVALE_SOAK_SCRIPT=FILE also writes the run as a plain scenario (without the measuring
  // calls, which only this test knows), for the game itself to play: `ironvale --script FILE`.
  if (const char* script = std::getenv("IRONVALE_SOAK_SCRIPT")) {
    std::ofstream out(script);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("call Soak.", 0) != 0) out << line << "\n";
    ASSERT_TRUE(out.good()) << "cannot write " << script;
  }
  ironvale::ScenarioOutcome outcome;
  {
    engine::Engine e(config);
    ASSERT_TRUE(e.LoadBuildList());
    ironvale::ScenarioRunner runner(e);
    outcome = runner.RunText(text, "soak.scn");
    e.ResetToEmptyScene();
  }
  engine::log::RemoveSink(sink);
  std::error_code ec;
  fs::remove_all(data, ec);

  ASSERT_TRUE(outcome.passed()) << outcome.message;
  EXPECT_EQ(errors, 0) << "error lines during the soak";
  ASSERT_EQ(static_cast<int>(Samples().size()), levels);
  const MemorySample& last = Samples().back();
  std::printf("figure: soak of %d levels: no error lines\n", levels);
  if (levels < 20) return;  // too short for memory to have settled
  const MemorySample& tenth = Samples()[9];
  const double rssGrowth = 100.0 * (last.rssBytes - tenth.rssBytes) / tenth.rssBytes;
  const double heapGrowth = 100.0 * (last.heapBytes - tenth.heapBytes) / tenth.heapBytes;
  std::printf(
      "figure: soak memory after level 10: RSS %.1f MiB, heap in use %.1f MiB; after level %d: "
      "RSS %.1f MiB (%+.1f%%), heap in use %.1f MiB (%+.1f%%)%s\n",
      tenth.rssBytes / 1048576.0, tenth.heapBytes / 1048576.0, levels, last.rssBytes / 1048576.0,
      rssGrowth, last.heapBytes / 1048576.0, heapGrowth,
#ifdef IRONVALE_SOAK_ASAN
      " [AddressSanitizer build]"
#else
      ""
#endif
  );
  // A few percent: allocator caches and the pages they touch may move a little.
  EXPECT_LT(heapGrowth, 3.0);
#ifndef IRONVALE_SOAK_ASAN
  // Under the sanitizer freed blocks sit in its quarantine, which fills for a long while; the
  // resident size says nothing about the game there.
  EXPECT_LT(rssGrowth, 5.0);
#endif
}

}  // namespace

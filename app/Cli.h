#pragma once
// The command line of the `ironvale` executable.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace ironvale {

struct CliOptions {
  bool headless = false;
  std::optional<std::string> script;  // --script: run this scenario (headless unless --window)
  std::optional<std::string> trace;   // --trace: write the trace here
  std::filesystem::path dataDir;      // resolved: --data-dir or the XDG data folder
  std::filesystem::path contentDir;   // resolved: --content or the default content folder
  bool contentGiven = false;          // --content was on the command line
  uint64_t seed = 0;
  int screenWidth = 1280;
  int screenHeight = 720;
  engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop;
  // Given on the command line: they win over a recording's header (docs/scenarios.md).
  bool seedGiven = false, screenGiven = false, platformGiven = false;
  std::optional<std::string> record;    // --record: write the session as a scenario here
  bool window = false;                  // --window: a scenario runs in a real window
  bool autoplay = false;                // --autoplay: play the shipped input script
  std::filesystem::path screenshotDir;  // --screenshot-dir: where `screenshot NAME` saves
  bool help = false;
  bool version = false;
};

// What ParseCommandLine found: options, or a one-line message for exit code 2.
struct CliParse {
  std::optional<CliOptions> options;
  std::string error;  // "ironvale: ..." ending with a usage hint
};

// Environment look-up, replaceable by tests (returns nullptr when unset).
using GetEnv = std::function<const char*(const char*)>;

// args excludes the program name. `exeDir` is the folder of the running
// executable (the installed content sits at ../share/ironvale next to it).
CliParse ParseCommandLine(const std::vector<std::string>& args, const GetEnv& env,
                          const std::filesystem::path& exeDir);

// The data folder when --data-dir is not given: $XDG_DATA_HOME/ironvale when that
// is an absolute path, else $HOME/.local/share/ironvale. Empty when neither is set.
std::filesystem::path DefaultDataDir(const GetEnv& env);

// The content folder when --content is not given: the source tree for the binary in its
// build folder; otherwise the folder at the install's place relative to the binary
// (<exeDir>/../share/ironvale by default), else the configured install prefix's one.
// A folder counts when it holds scenes/build.json; with none, the relative one.
std::filesystem::path DefaultContentDir(const std::filesystem::path& exeDir);

// Exit code of a run whose last save of the settings failed (nothing it changed is on disk),
// when nothing else went wrong. 1 and 2 are the scenario runner's.
constexpr int kExitNotSaved = 3;

std::string UsageText();
std::string VersionText();

}  // namespace ironvale

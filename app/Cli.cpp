/*
 * Turns the argument list into a CliOptions or a one-line error, and works out the default data
 * and content folders. ParseCommandLine reads the arguments in one pass from left to right, then
 * checks which flags may go together and fills the defaults, some of which depend on others.
 * Nothing here prints or exits: text and errors go back to the caller. The environment comes in
 * through GetEnv and the executable's folder as a parameter, while the search for default content
 * looks at the disk.
 */
#include "app/Cli.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace ironvale {

namespace fs = std::filesystem;

namespace {

const char* kHint = " (see ironvale --help)";

// Takes decimal digits only and leaves out untouched on failure. The first-character test matters
// because strtoull itself accepts leading spaces and signs: it would read "-1" as
// 18446744073709551615.
bool ParseUnsigned(const std::string& s, uint64_t& out) {
  if (s.empty() || s[0] < '0' || s[0] > '9') return false;
  // strtoull sets errno on overflow but does not clear it on success, so a stale ERANGE would
  // reject a good number.
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  // The end pointer must have reached the terminator: "12x" stops at the x and is refused.
  if (errno == ERANGE || *end != '\0') return false;
  out = v;
  return true;
}

// "WxH" with both sides from 1 to 16384 pixels.
bool ParseScreen(const std::string& s, int& w, int& h) {
  // Splits at the first x. "1280x720x2" leaves "720x2" for the height and "x720" leaves an empty
  // width, and ParseUnsigned refuses both.
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  uint64_t a = 0, b = 0;
  if (!ParseUnsigned(s.substr(0, x), a) || !ParseUnsigned(s.substr(x + 1), b)) return false;
  // The range is checked on the 64-bit values, before the casts, so a huge number cannot wrap into
  // an acceptable int.
  if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// The error_code overload turns a missing or unreadable folder into false instead of an exception.
bool HasBuildList(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "scenes" / "build.json", ec);
}

}  // namespace

// The defaults and exit codes are written out by hand here, so a change to CliOptions, the parser
// or kExitNotSaved needs the same change in this text.
std::string UsageText() {
  return "Usage: ironvale [options]\n"
         "Runs Ironvale in a window, from the consent screen. Without a display it plays the\n"
         "autoplay script headless; --headless alone plays a short demo.\n"
         "\n"
         "  --headless              run without a window\n"
         "  --script FILE           run a scenario file (implies --headless unless --window)\n"
         "  --window                run the --script or --autoplay scenario in a window\n"
         "  --autoplay              play the shipped input script (a level's road) by itself,\n"
         "                          on a scratch data folder (DATA/autoplay)\n"
         "  --screenshot-dir DIR    where the scenario command `screenshot NAME` saves NAME.png\n"
         "                          (default: the data folder)\n"
         "  --trace FILE            write the trace (one JSON object per line) to FILE\n"
         "  --record FILE           write the session (in the window, or a --script run) to FILE\n"
         "                          as a scenario that replays it: --script FILE\n"
         "  --data-dir DIR          settings and other saved files\n"
         "                          (default: $XDG_DATA_HOME/ironvale or ~/.local/share/ironvale)\n"
         "  --content DIR           the game's read-only content (scenes/, assets/)\n"
         "  --seed N                seed of the random generator (default 0)\n"
         "  --screen WxH            screen size in pixels (default 1280x720)\n"
         "  --platform desktop|android\n"
         "                          the platform the game believes it runs on (default desktop)\n"
         "  -h, --help              show this help\n"
         "  -V, --version           show the version\n"
         "\n"
         "Exit codes: 0 success, 1 a scenario expectation failed, 2 bad arguments or unreadable\n"
         "files, 3 the settings could not be saved (a read-only or full data folder, or another\n"
         "instance of the game using it).\n";
}

std::string VersionText() { return std::string("ironvale ") + IRONVALE_VERSION + "\n"; }

fs::path DefaultDataDir(const GetEnv& env) {
  const char* xdg = env("XDG_DATA_HOME");
  // Relative values are invalid for XDG and ignored.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "ironvale";
  const char* home = env("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "ironvale";
  // The empty path is the signal ParseCommandLine turns into its "no data folder" error.
  return {};
}

fs::path DefaultContentDir(const fs::path& exeDir) {
  // Only the binary in its own build folder plays from the source tree: an installed copy,
  // moved anywhere, must never pick up a checkout that happens to sit at the baked path.
  std::error_code ec;
  const fs::path buildTree = IRONVALE_BUILD_TREE;
  // Compares the folders themselves, not their spelling, so a symlink to the build folder matches.
  // If the build folder does not exist, the result is false and the search goes on.
  if (fs::equivalent(exeDir, buildTree, ec) && HasBuildList(IRONVALE_SOURCE_CONTENT))
    return IRONVALE_SOURCE_CONTENT;
  // The install is relocatable: its content sits at the same place relative to the binary
  // as in the prefix it was made for (../share/ironvale by default).
  const fs::path beside = (exeDir / IRONVALE_CONTENT_FROM_BINDIR).lexically_normal();
  if (HasBuildList(beside)) return beside;
  const fs::path installed = IRONVALE_INSTALL_CONTENT;
  if (HasBuildList(installed)) return installed;
  return beside;
}

CliParse ParseCommandLine(const std::vector<std::string>& args, const GetEnv& env,
                          const fs::path& exeDir) {
  CliParse out;
  CliOptions o;
  std::optional<std::string> dataDir, contentDir;
  // Returns a copy of out with options still unset, which is how the caller tells failure from
  // success.
  auto fail = [&](const std::string& msg) {
    out.error = "ironvale: " + msg + kHint;
    return out;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // The short forms of the two flags every program has.
    if (arg == "-h") arg = "--help";
    if (arg == "-V") arg = "--version";
    std::optional<std::string> inlineValue;
    // Splits at the first equals sign only, so "--trace=a=b" gives the value "a=b". Single-dash
    // arguments are not split.
    if (arg.rfind("--", 0) == 0) {
      size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    // Flags without a value.
    if (arg == "--headless" || arg == "--help" || arg == "--version" || arg == "--window" ||
        arg == "--autoplay") {
      // Even "--headless=" is refused, because inlineValue is then set, though empty.
      if (inlineValue) return fail(arg + " takes no value");
      if (arg == "--headless") o.headless = true;
      if (arg == "--window") o.window = true;
      if (arg == "--autoplay") o.autoplay = true;
      if (arg == "--help") o.help = true;
      if (arg == "--version") o.version = true;
      continue;
    }
    // This list and the assignment chain below must name the same options: one listed only here
    // would swallow its value and do nothing, one only below would be reported as unknown.
    const bool takesValue = arg == "--script" || arg == "--trace" || arg == "--data-dir" ||
                            arg == "--content" || arg == "--seed" || arg == "--screen" ||
                            arg == "--platform" || arg == "--screenshot-dir" || arg == "--record";
    if (!takesValue) {
      if (arg.rfind("-", 0) == 0) return fail("unknown option " + arg);
      return fail("unexpected argument \"" + arg + "\"");
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else {
      if (i + 1 >= args.size()) return fail(arg + " needs a value");
      // The next argument is taken whatever it looks like, leading dash included, and the
      // increment keeps the loop from reading it again as an option.
      value = args[++i];
    }
    // Catches both "--seed=" and an empty separate argument.
    if (value.empty()) return fail(arg + " needs a value");

    if (arg == "--script") {
      o.script = value;
    } else if (arg == "--record") {
      o.record = value;
    } else if (arg == "--screenshot-dir") {
      o.screenshotDir = value;
    } else if (arg == "--trace") {
      o.trace = value;
    } else if (arg == "--data-dir") {
      dataDir = value;
    } else if (arg == "--content") {
      contentDir = value;
    } else if (arg == "--seed") {
      // Records that the seed was given even when it equals the default 0, so a recording's header
      // does not replace it.
      o.seedGiven = true;
      if (!ParseUnsigned(value, o.seed))
        return fail("--seed needs a whole number from 0 to 18446744073709551615, not \"" + value +
                    "\"");
    } else if (arg == "--screen") {
      o.screenGiven = true;
      if (!ParseScreen(value, o.screenWidth, o.screenHeight))
        return fail("--screen needs WIDTHxHEIGHT in pixels (1 to 16384), like 1280x720, not \"" +
                    value + "\"");
    } else if (arg == "--platform") {
      o.platformGiven = true;
      if (value == "desktop")
        o.platform = engine::RuntimePlatform::Desktop;
      else if (value == "android")
        o.platform = engine::RuntimePlatform::Android;
      else
        return fail("--platform is desktop or android, not \"" + value + "\"");
    }
  }

  // Checked after the loop, so the order of the flags does not matter.
  if (o.window && o.headless) return fail("--window and --headless exclude each other");
  if (o.script && o.autoplay) return fail("--script and --autoplay exclude each other");
  if (o.script && !o.window) o.headless = true;
  if (dataDir) {
    o.dataDir = *dataDir;
  } else {
    o.dataDir = DefaultDataDir(env);
    // Help and version still work without a usable environment, since RunIronvale returns before
    // it needs the folder.
    if (o.dataDir.empty() && !o.help && !o.version)
      return fail("no data folder: give --data-dir, or set XDG_DATA_HOME or HOME");
  }
  // Has to follow the choice of dataDir, or the default would be copied while still empty.
  if (o.screenshotDir.empty()) o.screenshotDir = o.dataDir;
  if (contentDir) {
    o.contentDir = *contentDir;
    o.contentGiven = true;
  } else {
    o.contentDir = DefaultContentDir(exeDir);
  }
  out.options = std::move(o);
  return out;
}

}  // namespace ironvale

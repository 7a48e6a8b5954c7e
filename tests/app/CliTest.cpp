// The command line: flags, defaults and one clear message for every bad argument.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>

#include "app/Cli.h"
#include "tests/support/TestEngine.h"

namespace {

using ironvale::ParseCommandLine;

// A fake environment, so the tests do not depend on the variables of the machine they run on. The
// function from fn() captures this, so the Env must outlive every use of it. The returned text
// points into vars and stays valid only while that entry is unchanged.
struct Env {
  std::map<std::string, std::string> vars;
  ironvale::GetEnv fn() const {
    return [this](const char* name) -> const char* {
      auto it = vars.find(name);
      // An unset variable gives null and an empty one gives an empty string, as getenv does. The
      // data folder test relies on this to tell a missing XDG_DATA_HOME from an empty one.
      return it == vars.end() ? nullptr : it->second.c_str();
    };
  }
};

// One command line mixes both spellings: some flags take the next argument as their value and
// others carry it after an equals sign, so a parser that consumed one argument too many would
// upset the flags that follow.
TEST(Cli, EveryFlagInBothForms) {
  Env env{{{"HOME", "/home/p"}}};
  auto r =
      ParseCommandLine({"--script", "a.scn", "--trace=t.jsonl", "--data-dir", "d", "--content=c",
                        "--seed", "42", "--screen", "800x600", "--platform=android"},
                       env.fn(), "/opt/bin");
  // Stops the test here on failure, because the next line dereferences the optional.
  ASSERT_TRUE(r.options) << r.error;
  const auto& o = *r.options;
  EXPECT_EQ(o.script, "a.scn");
  EXPECT_TRUE(o.headless) << "--script implies headless";
  EXPECT_EQ(o.trace, "t.jsonl");
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.contentDir, "c");
  // Tells a folder named by the user from one found by default; the Defaults test checks the
  // opposite value.
  EXPECT_TRUE(o.contentGiven);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.screenWidth, 800);
  EXPECT_EQ(o.screenHeight, 600);
  EXPECT_EQ(o.platform, engine::RuntimePlatform::Android);
}

TEST(Cli, Defaults) {
  // HOME is needed even here: with neither it nor XDG_DATA_HOME, parsing fails for want of a data
  // folder.
  Env env{{{"HOME", "/home/p"}}};
  auto r = ParseCommandLine({}, env.fn(), "/opt/bin");
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_FALSE(r.options->headless);
  EXPECT_FALSE(r.options->script);
  EXPECT_FALSE(r.options->trace);
  EXPECT_EQ(r.options->screenWidth, 1280);
  EXPECT_EQ(r.options->screenHeight, 720);
  EXPECT_EQ(r.options->platform, engine::RuntimePlatform::Desktop);
  EXPECT_EQ(r.options->seed, 0u);
  EXPECT_FALSE(r.options->contentGiven);
  // The program in its build folder plays the source tree's content while developing.
  auto built = ParseCommandLine({}, env.fn(), IRONVALE_BUILD_TREE);
  ASSERT_TRUE(built.options) << built.error;
  EXPECT_EQ(built.options->contentDir, std::filesystem::path(IRONVALE_SOURCE_CONTENT));
}

// An installed program finds the content beside it, wherever the tree was moved, and never the
// source tree it was built from.
TEST(Cli, TheInstalledContentIsFoundRelativeToTheProgram) {
  namespace fs = std::filesystem;
  const fs::path root = testing_support::MakeTempDir("cli-prefix");
  // Normalizing folds any parent steps in the configured relative path, so the comparison below is
  // between two plain paths.
  const fs::path content = (root / "bin" / IRONVALE_CONTENT_FROM_BINDIR).lexically_normal();
  fs::create_directories(root / "bin");
  fs::create_directories(content / "scenes");
  // This file marks a folder as content; an empty scene list is enough for the search to accept
  // it.
  std::ofstream(content / "scenes" / "build.json") << "{\"scenes\": []}\n";
  EXPECT_EQ(ironvale::DefaultContentDir(root / "bin"), content);
  // Elsewhere, without content: the configured prefix's when it has some, else the place beside
  // the program (which the error then names); the source tree in neither case.
  const fs::path bare = root / "elsewhere" / "bin";
  fs::create_directories(bare);
  const fs::path installed = IRONVALE_INSTALL_CONTENT;
  // Whether the configured prefix holds content depends on the machine running the test, so the
  // expected answer is worked out here with the same marker file.
  const bool prefixHasContent = fs::is_regular_file(installed / "scenes" / "build.json");
  EXPECT_EQ(
      ironvale::DefaultContentDir(bare),
      prefixHasContent ? installed : (bare / IRONVALE_CONTENT_FROM_BINDIR).lexically_normal());
  EXPECT_NE(ironvale::DefaultContentDir(bare), fs::path(IRONVALE_SOURCE_CONTENT));
  // The checks above are all EXPECT, so a failed one still reaches this cleanup.
  fs::remove_all(root);
}

TEST(Cli, ShortFormsOfHelpAndVersion) {
  Env env{{{"HOME", "/home/p"}}};
  // The bool says whether the flag means help. Version must be its opposite, which also catches a
  // flag that switches both on.
  for (const auto& [flag, help] : {std::pair{"-h", true}, std::pair{"-V", false}}) {
    auto r = ParseCommandLine({flag}, env.fn(), "/opt/bin");
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->help, help) << flag;
    EXPECT_EQ(r.options->version, !help) << flag;
  }
  // The spaces around each entry are part of the match, so it must be found as an indented option
  // row and not just as a mention in running text.
  for (const char* line : {"  -h, --help ", "  -V, --version "})
    EXPECT_NE(ironvale::UsageText().find(line), std::string::npos) << line;
  EXPECT_EQ(ParseCommandLine({"-x"}, env.fn(), "/opt/bin").error,
            "ironvale: unknown option -x (see ironvale --help)");
}

// An absolute XDG_DATA_HOME wins over HOME; an empty or relative one falls back to .local/share
// under HOME. In both cases the program adds its own folder name at the end.
TEST(Cli, TheDataFolderFollowsXdg) {
  struct Case {
    std::map<std::string, std::string> vars;
    std::string dir;
  };
  for (const Case& c : {
           Case{{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}}, "/x/data/ironvale"},
           Case{{{"HOME", "/home/p"}}, "/home/p/.local/share/ironvale"},
           Case{{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/ironvale"},
           // Relative XDG values are invalid and ignored.
           Case{{{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/p"}},
                "/home/p/.local/share/ironvale"},
       }) {
    // A new Env for each case keeps variables from leaking into the next one.
    Env env{c.vars};
    auto r = ParseCommandLine({}, env.fn(), "/opt/bin");
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->dataDir, std::filesystem::path(c.dir));
  }
  // With no variables at all, plain parsing must fail, yet the two calls at the end succeed:
  // --data-dir supplies the folder itself, and --help does not need one.
  Env none;
  auto r = ParseCommandLine({}, none.fn(), "/opt/bin");
  EXPECT_FALSE(r.options);
  EXPECT_EQ(r.error,
            "ironvale: no data folder: give --data-dir, or set XDG_DATA_HOME or HOME (see "
            "ironvale --help)");
  EXPECT_TRUE(ParseCommandLine({"--data-dir", "d"}, none.fn(), "/opt/bin").options);
  EXPECT_TRUE(ParseCommandLine({"--help"}, none.fn(), "/opt/bin").options);
}

// One row of the error table. The message holds only the middle part; the test adds the program
// name in front and the usage hint behind.
struct BadArgs {
  std::vector<std::string> args;
  const char* message;
};
// GoogleTest finds this by argument type and uses it to print a row. Anything but letters and
// digits becomes an underscore, so the arguments --seed and -1 print as __seed_1. The cast matters
// because isalnum is undefined for negative char values.
void PrintTo(const BadArgs& c, std::ostream* os) {
  std::string name;
  for (const std::string& a : c.args)
    for (char ch : a) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  *os << name;
}

class CliErrors : public testing::TestWithParam<BadArgs> {};

TEST_P(CliErrors, GiveOneMessageWithAUsageHint) {
  // HOME is set so that the missing data folder cannot be the error reported in place of the bad
  // argument.
  Env env{{{"HOME", "/home/p"}}};
  auto r = ParseCommandLine(GetParam().args, env.fn(), "/opt/bin");
  EXPECT_FALSE(r.options);
  // Compares the whole text, so a second message or a trailing newline would fail.
  EXPECT_EQ(r.error, std::string("ironvale: ") + GetParam().message + " (see ironvale --help)");
}

// The rows sit on the edges of the rules. An empty value after the equals sign counts as missing.
// For the seed, -1 must not wrap round to a huge number, twenty nines exceed the 64-bit maximum,
// and 4x must not be read as 4. For the screen, a single number, a zero and a negative width are
// each refused.
INSTANTIATE_TEST_SUITE_P(
    Table, CliErrors,
    testing::Values(
        BadArgs{{"--fullscreen"}, "unknown option --fullscreen"},
        BadArgs{{"-v"}, "unknown option -v"},  // -h and -V are the only short forms
        BadArgs{{"level1.scn"}, "unexpected argument \"level1.scn\""},
        BadArgs{{"--script"}, "--script needs a value"},
        BadArgs{{"--trace="}, "--trace needs a value"},
        BadArgs{{"--headless=yes"}, "--headless takes no value"},
        BadArgs{{"--seed", "-1"},
                "--seed needs a whole number from 0 to 18446744073709551615, not \"-1\""},
        BadArgs{{"--seed", "99999999999999999999"},
                "--seed needs a whole number from 0 to 18446744073709551615, not "
                "\"99999999999999999999\""},
        BadArgs{{"--seed=4x"},
                "--seed needs a whole number from 0 to 18446744073709551615, not "
                "\"4x\""},
        BadArgs{{"--screen", "1280"},
                "--screen needs WIDTHxHEIGHT in pixels (1 to 16384), like 1280x720, not \"1280\""},
        BadArgs{{"--screen", "0x720"},
                "--screen needs WIDTHxHEIGHT in pixels (1 to 16384), like 1280x720, not \"0x720\""},
        BadArgs{{"--screen", "-5x720"},
                "--screen needs WIDTHxHEIGHT in pixels (1 to 16384), like 1280x720, not "
                "\"-5x720\""},
        BadArgs{{"--platform", "ios"}, "--platform is desktop or android, not \"ios\""}));

}  // namespace

// Damaged bindings and scenario files: one error naming the file and the line, in
// one printable line of bounded length, never a crash. A damaged bindings line is
// skipped and the lines around it still bind.
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "app/Scenario.h"
#include "platform/InputBindings.h"
#include "state/GlobalScripts.h"
#include "tests/support/Process.h"
#include "tests/support/TestEngine.h"

namespace {

// Both damage tables use this row type. The name goes to SCOPED_TRACE, so a failure says which row
// broke. The line must hold no line break, because the tests add one themselves and count on the
// damage filling exactly one line.
struct DamageCase {
  std::string name;
  std::string line;  // what is put where the damage goes
};

// The bytes depend only on n and seed, so a failure repeats with the same input on every run. NUL,
// control bytes and invalid UTF-8 can all turn up in the result.
std::string Garbage(size_t n, uint32_t seed, bool newlines) {
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    // The state wraps modulo 2^32, and its top byte is taken because the low bits of such a
    // generator repeat quickly. With seed 5 the first state is 5 * 69069 + 1 = 345346, whose top
    // byte is 0; the second is 2377866395, which gives 0x8d.
    char c = static_cast<char>((seed = seed * 69069u + 1u) >> 24);
    // A line break is replaced, not dropped, so the result still has n bytes and stays on one
    // line. Carriage returns are left in.
    if (!newlines && (c == '\n')) c = '~';
    s += c;
  }
  return s;
}

// Printable: no byte below 0x20 (the escapes stand in for them) and no DEL.
bool IsPrintableLine(const std::string& s) {
  // The unsigned type matters: where char is signed, 0xff would be negative and count as below
  // 0x20. Bytes from 0x80 up pass here, so raw non-ASCII bytes need a check of their own.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// Each row must give exactly one error and no binding, even "button Jump: key Space, , key J",
// whose other sources are good: a line binds whole or not at all. The NUL row passes its length,
// 24, because a string built from the bare literal would end after "button Ju".
std::vector<DamageCase> DamagedBindingLines() {
  return {
      {"an unknown kind", "wiggle Jump: key Space"},
      {"no colon", "axis Horizontal key D"},
      {"no name", "button : key Space"},
      {"no sources", "button Jump:"},
      {"an empty source", "button Jump: key Space, , key J"},
      {"a sign alone", "axis Horizontal: -"},
      {"a device alone", "axis Horizontal: key"},
      {"an unknown device", "axis Horizontal: joystick x"},
      {"an unknown key", "button Jump: key Spacebar"},
      {"an unknown mouse control", "button Fire1: mouse thumb"},
      {"an unknown pad control", "button Fire1: pad turbo"},
      {"words after the control", "button Fire1: mouse left right"},
      {"a NUL byte", std::string("button Ju\0mp: key \0Space", 24)},
      {"an escape sequence", "button \x1b[2J\x1b[31m: key Nope\x1b[0m"},
      {"a carriage return inside", "wiggle\rForged line: key A"},
      {"invalid UTF-8", "button \xff\xfe: key \xc0\xaf"},
      {"binary garbage", Garbage(300, 5, false)},
      {"a 100 KB line", "button Jump: key " + std::string(100000, 'Q')},
      {"a number for a key", "button Jump: key 99999999999999999999"},
  };
}

TEST(BindingsDamage, EachDamagedLineIsOneErrorWithFileAndLineAndTheRestStillBind) {
  const std::vector<DamageCase> cases = DamagedBindingLines();
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text =
        "# bindings\naxis Horizontal: key D, -key A\n" + c.line + "\nbutton Fire1: mouse left\n";
    const engine::BindingsParse p =
        engine::ParseBindings(text, "assets/input/bindings.txt");
    // This has to be an ASSERT, since errors[0] is read next. A failure here ends the whole test,
    // so the rows after it are not tried.
    ASSERT_EQ(p.errors.size(), 1u) << ::testing::PrintToString(p.errors);
    const std::string& e = p.errors[0];
    EXPECT_EQ(e.rfind("assets/input/bindings.txt:3: ", 0), 0u) << e;
    EXPECT_TRUE(IsPrintableLine(e)) << e;
    // The bound bites on the 100 KB row: a message that quoted the bad key in full would be far
    // longer.
    EXPECT_LT(e.size(), 400u);
    // Two bindings mean that the damaged line left nothing behind, not even a partial Jump; the
    // names below show that file order is kept.
    ASSERT_EQ(p.bindings.size(), 2u);
    EXPECT_EQ(p.bindings[0].name, "Horizontal");
    EXPECT_EQ(p.bindings[1].name, "Fire1");
  }
  EXPECT_EQ(cases.size(), 19u);  // the count noted for the reliability figures
}

TEST(BindingsDamage, WholeFilesOfGarbageOrNothingNeverCrash) {
  struct Case {
    const char* name;
    std::string text;
    // Whether at least one error is expected. The number is left open, because garbage with line
    // breaks splits into many bad lines.
    bool errors;
  } cases[] = {
      {"empty", "", false},
      {"only comments and blanks", "# a\n\n   \n\t\n", false},
      {"garbage with line breaks", Garbage(4096, 7, true), true},
      {"NUL bytes only", std::string(64, '\0'), true},
      {"no final line break", "button Jump: key Space", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto p = engine::ParseBindings(c.text, "bindings.txt");
    EXPECT_EQ(!p.errors.empty(), c.errors);
    for (const std::string& e : p.errors) {
      // Only the file prefix is fixed here, as the line numbers depend on where the garbage
      // happens to break.
      EXPECT_EQ(e.rfind("bindings.txt:", 0), 0u) << e;
      EXPECT_TRUE(IsPrintableLine(e)) << e;
    }
  }
}

// Unlike a damaged binding, any of these rows stops the whole parse with an exception. Some fail
// on range, not on form: 3000000000 is above the 32-bit maximum of 2147483647, and 3.5e38 fits a
// double but not a float, whose top is about 3.4028235e38.
std::vector<DamageCase> DamagedScenarioLines() {
  return {
      {"an unknown command", "fly 3"},
      {"an unterminated quote", "press \"Play"},
      {"a quote inside a word", "press Pl\"ay\""},
      {"too few arguments", "click 1"},
      {"a word for a number", "frames many"},
      {"a huge frame count", "frames 99999999999999999999"},
      {"a huge number of seconds", "seconds 1e999"},
      {"a negative touch id", "touch -1 began 1 2"},
      {"an unknown touch phase", "touch 0 pressed 1 2"},
      {"an int preference too large", "pref set Coins int 3000000000"},
      {"a NUL byte", std::string("fra\0mes 1", 9)},
      {"a NUL in a quoted word", std::string("press \"Pl\0ay\" extra", 19)},
      {"an escape sequence", "\x1b[2Jframes 1"},
      {"a carriage return inside", "fly\rframes 1"},
      {"invalid UTF-8", "\xff\xfe 1"},
      {"binary garbage", Garbage(300, 11, false)},
      {"a 100 KB line", "press " + std::string(100000, 'x') + " y"},
      // Numbers the game keeps as floats: beyond a float's range they would be infinity.
      {"a float preference past a float's top", "pref set Volume float 1e39"},
      {"a float preference past a float's bottom", "pref set Volume float -1e39"},
      {"an axis value past a float's top", "axis Horizontal 3.5e38"},
      {"a click past a float's top", "click 1e39 0"},
      // Values nested past the JSON cap, refused before anything runs.
      {"a static value nested 70,000 deep", "static set GlobalScripts.CurrLevelIndex " +
                                                std::string(70000, '[') + std::string(70000, ']')},
      {"an expected field nested 70,000 deep",
       "expect field Camera.depth " + std::string(70000, '[') + std::string(70000, ']')},
      // Long bad words are quoted cut, with their size.
      {"a 1 MB bad number", "frames " + std::string(1 << 20, '9') + "x"},
      {"a 1 MB bad float", "pref set Volume float " + std::string(1 << 20, '1') + "e"},
  };
}

TEST(ScenarioDamage, EachDamagedLineIsOneErrorWithFileAndLine) {
  const std::vector<DamageCase> cases = DamagedScenarioLines();
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = "# a scenario\nframes 1\n" + c.line + "\nframes 1\n";
    try {
      ironvale::ParseScenario(text, "tests/scenarios/bad.scn");
      // ADD_FAILURE does not leave the test, so the remaining rows still run after one that parses
      // by mistake.
      ADD_FAILURE() << "parsed without an error";
    } catch (const ironvale::ScenarioError& e) {
      const std::string m = e.what();
      EXPECT_EQ(e.file(), "tests/scenarios/bad.scn");
      EXPECT_EQ(e.line(), 3) << m;
      EXPECT_EQ(m.rfind("tests/scenarios/bad.scn:3: ", 0), 0u) << m;
      EXPECT_TRUE(IsPrintableLine(m)) << m;
      // IsPrintableLine lets bytes from 0x80 up through, so this catches a raw 0xff that was
      // copied into the message instead of being written as an escape.
      EXPECT_EQ(m.find('\xff'), std::string::npos) << m;
      EXPECT_LT(m.size(), 400u) << m.substr(0, 400);
    }
  }
  EXPECT_EQ(cases.size(), 25u);  // the count noted for the reliability figures
}

// Whole messages are compared here, including how long words are cut. The word "1", 1048576 zeros
// and "x" has 1 + 1048576 + 1 = 1048578 bytes; the message keeps the first 200, which are the 1
// and 199 zeros, and then gives the full size. Control and non-ASCII bytes appear as \x01 and \xff
// spelled out in plain characters.
TEST(ScenarioDamage, TheMessagesOfRefusedValuesSayWhatAndHowLong) {
  const struct {
    std::string line;
    std::string message;
  } cases[] = {
      {"pref set Volume float 1e39",
       "b.scn:1: pref set: VALUE must be a finite number in range, found \"1e39\""},
      {"axis Horizontal -1e39",
       "b.scn:1: axis: VALUE must be a finite number in range, found \"-1e39\""},
      {"static set GlobalScripts.CurrLevelIndex " + std::string(70000, '[') +
           std::string(70000, ']'),
       "b.scn:1: static set: the value is JSON nested too deeply (more than 512 levels of arrays "
       "and objects)"},
      {"frames 1" + std::string(1 << 20, '0') + "x",
       "b.scn:1: frames: N must be a whole number from 0 to 100000000, found \"1" +
           std::string(199, '0') + "... (1048578 bytes)\""},
      {"key a\x01\xff",
       "b.scn:1: key: unknown key \"a\\x01\\xff\" (letters A-Z, Alpha0-Alpha9, Escape, Space, "
       "Return, LeftArrow, F1, ...)"},
      {"fly\x01\xff", "b.scn:1: unknown command \"fly\\x01\\xff\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      ironvale::ParseScenario(c.line + "\n", "b.scn");
      ADD_FAILURE() << "parsed without an error";
    } catch (const ironvale::ScenarioError& e) {
      // One side is a std::string, so this compares the text and not the pointers.
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

// The edges of a float still parse and run.
TEST(ScenarioDamage, AFloatsOwnLimitsAreAccepted) {
  // 3.4028234e38 lies just under the largest float. 1e-45 is smaller than the smallest subnormal
  // float, about 1.4e-45, but rounds to it, so a range check must not treat underflow like
  // overflow.
  EXPECT_NO_THROW(ironvale::ParseScenario(
      "pref set Volume float 3.4028234e38\npref set Low float -3.4028234e38\naxis H 1e-45\n",
      "ok.scn"));
}

// Values that pass the parser but not the field: the run stops with exit 2 at the line,
// and the message quotes only the start of the value.
TEST(ScenarioDamage, BadStaticValuesStopTheRunAtTheirLine) {
  // The field is static and shared by every test in the process, so it is set to a known value
  // before the check at the end relies on it.
  ironvale::GlobalScripts::CurrLevelIndex = 0;
  // 500 levels stay under the JSON limit of 512, so the parser accepts the value and the integer
  // field refuses it when the command runs. The quoted part is cut to 37 brackets and three dots,
  // 40 characters in all. 1e39 is a valid number for the parser too, and is reported as 1e+39.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"frames 1\nstatic set GlobalScripts.CurrLevelIndex " + std::string(500, '[') +
           std::string(500, ']'),
       "r.scn:2: static set: GlobalScripts.CurrLevelIndex: expected an integer, found an array " +
           std::string(37, '[') + "..."},
      {"static set GlobalScripts.CurrLevelIndex 1e39",
       "r.scn:1: static set: GlobalScripts.CurrLevelIndex: expected an integer, found a number "
       "1e+39"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Each case gets a fresh engine, declared before the runner so that it outlives it.
    testing_support::TestEngine te;
    ironvale::ScenarioRunner runner(*te);
    const ironvale::ScenarioOutcome out = runner.RunText(c.text, "r.scn");
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_EQ(out.message, c.message);
  }
  // A refused value must leave the field as it was, not half written or reset.
  EXPECT_EQ(ironvale::GlobalScripts::CurrLevelIndex, 0);
}

TEST(ScenarioDamage, WholeFilesOfGarbageOrNothingNeverCrash) {
  // An empty file is a scenario of no commands; garbage is one error at some line.
  EXPECT_TRUE(ironvale::ParseScenario("", "e.scn").commands.empty());
  EXPECT_TRUE(ironvale::ParseScenario("\n\n# only a comment\n", "e.scn").commands.empty());
  // With 4096 random bytes about 16 are line breaks, so the error may fall on different lines for
  // different seeds. Only the file prefix and a line number of at least 1 are checked.
  for (uint32_t seed : {1u, 2u, 3u}) {
    try {
      ironvale::ParseScenario(Garbage(4096, seed, true), "g.scn");
    } catch (const ironvale::ScenarioError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("g.scn:", 0), 0u) << e.what();
      EXPECT_GE(e.line(), 1);
    }
  }
}

// The game itself, as a player or a script would start it: a scene or a scenario value
// nested 70,000 deep is one error line and exit 2, never a crash.
TEST(ScenarioDamage, TheGameRefusesDeeplyNestedInputWithOneLineAndExitTwo) {
  const std::filesystem::path dir = testing_support::MakeTempDir("deep-input");
  const std::string deep = std::string(70000, '[') + std::string(70000, ']');
  // The 39 characters before the brackets already open three levels: an object, an array and an
  // object. The brackets start at column 40, so level 512 is column 548 and the first level too
  // many is column 549, the position the message must give.
  std::ofstream(dir / "deep.json") << R"({"objects": [{"name": "P", "position": )" + deep + "}]}";
  std::ofstream(dir / "scene.scn") << "start deep.json\n";
  std::ofstream(dir / "value.scn")
      << "frames 1\nstatic set GlobalScripts.CurrLevelIndex " + deep + "\n";
  const struct {
    const char* script;
    std::string start;  // the line's start
    std::string part;   // a part of it
  } cases[] = {
      {"scene.scn", (dir / "scene.scn").string() + ":1: start: cannot load scene deep.json: ",
       "deep.json:1:549: JSON nested too deeply (more than 512 levels of arrays and objects)\n"},
      {"value.scn",
       (dir / "value.scn").string() +
           ":2: static set: the value is JSON nested too deeply (more than 512 levels",
       "levels of arrays and objects)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const testing_support::ProcessResult r = testing_support::RunProcess(
        IRONVALE_EXE,
        {"--script", (dir / c.script).string(), "--data-dir", (dir / "data").string()}, dir);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    // The output must begin with the error, so nothing may be printed before it.
    EXPECT_EQ(r.err.rfind(c.start, 0), 0u) << r.err.substr(0, 400);
    EXPECT_NE(r.err.find(c.part), std::string::npos) << r.err.substr(0, 400);
    // The first line break must also be the last character, which means exactly one line. On empty
    // output both sides would be npos, so it is the check on the start that demands a message.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err.substr(0, 400);
  }
  // The loop uses only EXPECT checks, so the folder is removed even when a case fails.
  std::filesystem::remove_all(dir);
}

}  // namespace

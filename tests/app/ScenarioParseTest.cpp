// Scenario files: words, quoting, comments, and every way a line can be wrong.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "app/Scenario.h"
#include "tests/support/TestEngine.h"

namespace {

using ironvale::ParseScenario;
using ironvale::ScenarioError;

// Returns the message of the error, or "(parsed)" when there is none, so a bad line that is
// wrongly accepted shows up as a plain text mismatch. Exceptions of other types are not caught and
// fail the test through the framework.
std::string ParseError(const std::string& text) {
  try {
    ParseScenario(text, "t.scn");
  } catch (const ScenarioError& e) {
    return e.what();
  }
  return "(parsed)";
}

TEST(ScenarioParse, WordsQuotesEscapesAndComments) {
  // The Name line ends in a carriage return and a line feed. The carriage return must be dropped
  // with the line end; otherwise it would follow the closing quote, where only a space may stand.
  auto s = ParseScenario(
      "# a comment line\n"
      "\n"
      "   start   \"Main Menu\"   # trailing comment\n"
      "call CustomAnalytics.logLevelStarted \"Play \" \"MainMenu\"\n"
      "expect text Title \"say \\\"hi\\\" \\\\ back#slash\"\n"
      "pref set Name string \"\"\r\n"
      "pref set Tag string a#b\n",
      "t.scn");
  // The indexing below needs all five commands, so a wrong count stops the test here. The comment
  // and the blank line produce no command.
  ASSERT_EQ(s.commands.size(), 5u);
  EXPECT_EQ(s.commands[0].line, 3);
  EXPECT_EQ(s.commands[0].name, "start");
  ASSERT_EQ(s.commands[0].args.size(), 1u);
  EXPECT_EQ(s.commands[0].args[0].text, "Main Menu");
  // The parser records the quoting beside the text, since the quotes themselves are removed.
  EXPECT_TRUE(s.commands[0].args[0].quoted);

  // A command without a subcommand keeps all its words in args, so the Type.Operation word is
  // args[0] and the two quoted words follow it.
  ASSERT_EQ(s.commands[1].args.size(), 3u);
  EXPECT_EQ(s.commands[1].args[1].text, "Play ");  // the trailing space is kept
  EXPECT_EQ(s.commands[1].args[2].text, "MainMenu");

  EXPECT_EQ(s.commands[2].name, "expect");
  // For commands such as expect and pref the second word goes into sub and is not counted in args.
  // Here args[0] is Title and args[1] is the text.
  EXPECT_EQ(s.commands[2].sub, "text");
  EXPECT_EQ(s.commands[2].args[1].text, "say \"hi\" \\ back#slash");

  EXPECT_EQ(s.commands[3].sub, "set");
  // An empty quoted word is still an argument. Dropping it would leave pref set with two arguments
  // instead of three.
  EXPECT_EQ(s.commands[3].args[2].text, "");
  EXPECT_TRUE(s.commands[3].args[2].quoted);
  // A # inside a word is part of it; only a word starting with # begins a comment.
  EXPECT_EQ(s.commands[4].args[2].text, "a#b");
}

// Optional words appear both ways: start with nothing, a number, a name or a path, key with and
// without down or up, mouse up with a button. The quit comes next to last because only expect
// commands may follow it. Parsing alone is tested, so the named scenes, objects and fields need
// not exist.
TEST(ScenarioParse, EveryCommandOfTheLanguageParses) {
  auto s = ParseScenario(
      "pref set Coins int -3\n"
      "pref set Volume float 0.5\n"
      "pref set Name string Bob\n"
      "pref delete Coins\n"
      "static set GlobalScripts.CurrLevelIndex 2\n"
      "start\n"
      "start 1\n"
      "start \"MainMenu\"\n"
      "start scenes/level.json\n"
      "frames 0\n"
      "frames 10\n"
      "seconds 1.5\n"
      "dt 0.02\n"
      "call GameManager1.StartGame\n"
      "call Spawner.SetCount 3\n"
      "press Play\n"
      "click 640 360.5\n"
      "touch 0 began 10 20\n"
      "touch 0 moved 11 21\n"
      "touch 1 stationary 0 0\n"
      "touch 0 ended 11 21\n"
      "touch 1 canceled 0 0\n"
      "key Escape\n"
      "key a\n"
      "key LeftShift down\n"
      "key LeftShift up\n"
      "mouse move -12 3.5\n"
      "mouse down 640 360\n"
      "mouse up 640 360 left\n"
      "mouse down 10 10 right\n"
      "tap 100 200\n"
      "axis Horizontal -1\n"
      "button Fire1 down\n"
      "button Fire1 up\n"
      "push sender opened https://example.com/offer\n"
      "push sender received\n"
      "expect scene 0\n"
      "expect scene \"MainMenu\"\n"
      "expect pref Coins 3\n"
      "expect pref Coins absent\n"
      "expect active Panel true\n"
      "expect active Panel false\n"
      "expect text Title \"Level 1\"\n"
      "expect field Timer.TimeLeft 30.5\n"
      "expect static MainMenu.IsFirstStart true\n"
      "expect timescale 0\n"
      "quit\n"
      "expect pref Coins 3\n",
      "t.scn");
  // Each line holds one command, so the count shows that no line was dropped or split. It has to
  // change with the list above.
  EXPECT_EQ(s.commands.size(), 48u);
}

// The message is compared in full, so a change to an error's wording or to a usage text has to be
// made in the table as well.
struct BadLine {
  const char* text;
  const char* message;
};
// Readable, stable test names (the default prints the bytes of the pointers).
void PrintTo(const BadLine& c, std::ostream* os) {
  // The test framework finds this by argument-dependent lookup, so it must stay in the same
  // namespace as BadLine. The text "frames 1\nfly 3\n" is printed as frames_1_fly_3_.
  std::string name;
  // Only the first 48 characters are used, which keeps names short. The cast below is needed
  // because isalnum is undefined for negative char values.
  for (char ch : std::string(c.text).substr(0, 48))
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  *os << name;
}

// The fixture has no state; it only ties the table of BadLine rows to the test body.
class ScenarioParseErrors : public testing::TestWithParam<BadLine> {};

TEST_P(ScenarioParseErrors, NameTheFileLineAndReason) {
  EXPECT_EQ(ParseError(GetParam().text), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScenarioParseErrors,
    testing::Values(
        BadLine{"frames 1\nfly 3\n", "t.scn:2: unknown command \"fly\""},
        BadLine{"\"start\"\n", "t.scn:1: a command cannot be quoted"},
        BadLine{"press \"Play\n", "t.scn:1: unterminated quoted string"},
        BadLine{"press \"Pl\"ay\n", "t.scn:1: a space must follow the closing quote"},
        BadLine{"press Pl\"ay\"\n", "t.scn:1: a quote inside a word; quote the whole word instead"},
        BadLine{"frames\n", "t.scn:1: frames: wrong number of arguments; usage: frames N"},
        BadLine{"frames 1 2\n", "t.scn:1: frames: wrong number of arguments; usage: frames N"},
        BadLine{"frames -1\n",
                "t.scn:1: frames: N must be a whole number from 0 to 100000000, found \"-1\""},
        BadLine{"frames 2.5\n",
                "t.scn:1: frames: N must be a whole number from 0 to 100000000, found \"2.5\""},
        BadLine{"seconds soon\n", "t.scn:1: seconds: S must be a number, found \"soon\""},
        BadLine{"seconds -1\n", "t.scn:1: seconds: S must be from 0 to 1000000, found \"-1\""},
        BadLine{"dt 0\n",
                "t.scn:1: dt: SECONDS must be greater than 0 and at most 1/3 (the longest "
                "frame), found \"0\""},
        BadLine{"dt 0.5\n",
                "t.scn:1: dt: SECONDS must be greater than 0 and at most 1/3 (the longest "
                "frame), found \"0.5\""},
        BadLine{"dt nan\n", "t.scn:1: dt: SECONDS must be a number, found \"nan\""},
        BadLine{"call StartGame\n", "t.scn:1: call: expected Type.Operation, found \"StartGame\""},
        BadLine{"click 1\n", "t.scn:1: click: wrong number of arguments; usage: click X Y"},
        BadLine{"click 1 y\n", "t.scn:1: click: Y must be a number, found \"y\""},
        BadLine{"pref Coins 3\n", "t.scn:1: pref needs one of set or delete, found \"Coins\""},
        BadLine{"pref\n", "t.scn:1: pref needs one of set or delete"},
        BadLine{"pref set Coins 3\n",
                "t.scn:1: pref set: wrong number of arguments; usage: pref set KEY "
                "int|float|string VALUE"},
        BadLine{"pref set Coins long 3\n",
                "t.scn:1: pref set: the type is int, float or string, found \"long\""},
        BadLine{"pref set Coins int 3.5\n",
                "t.scn:1: pref set: expected a 32-bit whole number, found \"3.5\""},
        BadLine{"pref set Coins int 3000000000\n",
                "t.scn:1: pref set: expected a 32-bit whole number, found \"3000000000\""},
        BadLine{"pref set Volume float loud\n",
                "t.scn:1: pref set: VALUE must be a number, found \"loud\""},
        BadLine{"static set CurrLevelIndex 3\n",
                "t.scn:1: static set: expected Type.field, found \"CurrLevelIndex\""},
        BadLine{"touch x began 1 2\n",
                "t.scn:1: touch: ID must be a whole number from 0 to 1000, found \"x\""},
        BadLine{"touch 0 pressed 1 2\n",
                "t.scn:1: touch: the phase is began, moved, stationary, ended or canceled, "
                "found \"pressed\""},
        BadLine{"key Esc\n",
                "t.scn:1: key: unknown key \"Esc\" (letters A-Z, Alpha0-Alpha9, Escape, Space, "
                "Return, LeftArrow, F1, ...)"},
        BadLine{"key W held\n",
                "t.scn:1: key: expected down or up after the key name, found \"held\""},
        BadLine{"mouse 3 4\n",
                "t.scn:1: mouse needs one of move, down, up, at or wheel, found \"3\""},
        BadLine{"mouse move 3\n",
                "t.scn:1: mouse move: wrong number of arguments; usage: mouse move DX DY"},
        BadLine{"mouse down 1 2 thumb\n",
                "t.scn:1: mouse down: the button is left, right or middle, found \"thumb\""},
        BadLine{"tap 1 y\n", "t.scn:1: tap: Y must be a number, found \"y\""},
        BadLine{"axis Horizontal\n",
                "t.scn:1: axis: wrong number of arguments; usage: axis NAME VALUE"},
        BadLine{"button Fire1 held\n", "t.scn:1: button: expected down or up, found \"held\""},
        BadLine{"push sender\n",
                "t.scn:1: push: wrong number of arguments; usage: push FROM opened|received "
                "VALUE..."},
        BadLine{"push sender clicked x\n",
                "t.scn:1: push: expected opened or received, found \"clicked\""},
        BadLine{"expect health 3\n",
                "t.scn:1: expect needs one of scene, pref, active, text, field, static, "
                "timescale or position, found \"health\""},
        BadLine{"expect active Panel yes\n",
                "t.scn:1: expect active: expected true or false, found \"yes\""},
        BadLine{"expect text Title\n",
                "t.scn:1: expect text: wrong number of arguments; usage: expect text NAME "
                "\"TEXT\""},
        BadLine{"expect field Timer 3\n",
                "t.scn:1: expect field: expected Type.field, found \"Timer\""},
        BadLine{"expect timescale fast\n",
                "t.scn:1: expect timescale: VALUE must be a number, found \"fast\""},
        BadLine{"expect position Plane [1,2]\n",
                "t.scn:1: expect position: expected [X,Y,Z], found \"[1,2]\""},
        BadLine{"expect position Plane high\n",
                "t.scn:1: expect position: expected [X,Y,Z], found \"high\""},
        BadLine{"expect position Plane\n",
                "t.scn:1: expect position: wrong number of arguments; usage: expect position "
                "NAME [X,Y,Z]"},
        BadLine{"quit now\n", "t.scn:1: quit: wrong number of arguments; usage: quit"},
        BadLine{"quit\nframes 1\n", "t.scn:2: only expect commands can follow quit (line 1)"}));

TEST(ScenarioParse, TheFirstBadLineIsReportedEvenAfterGoodOnes) {
  EXPECT_EQ(ParseError("start\nframes 5\n# fine\n\nframes x\nfly\n"),
            "t.scn:5: frames: N must be a whole number from 0 to 100000000, found \"x\"");
}

// Three failures of loading are told apart: a missing file, a folder and a file with a bad line.
// The first two concern the whole file, so their messages go from the path straight to the reason,
// without a line number.
TEST(ScenarioParse, AnUnreadableFileNamesTheFile) {
  auto dir = testing_support::MakeTempDir("scn");
  try {
    // FAIL returns from the test instead of throwing, so the catch below sees only what the loader
    // throws.
    ironvale::LoadScenarioFile(dir / "missing.scn");
    FAIL() << "no error";
  } catch (const ScenarioError& e) {
    // The reason after the last colon is the system's own text for a missing file, so this
    // expectation is tied to that wording.
    EXPECT_EQ(std::string(e.what()),
              (dir / "missing.scn").string() +
                  ": cannot read the scenario file: No such file or directory");
  }
  try {
    // A folder exists and can even be opened on Linux, failing only when read, so the message has
    // its own reason for it.
    ironvale::LoadScenarioFile(dir);
    FAIL() << "no error";
  } catch (const ScenarioError& e) {
    EXPECT_EQ(std::string(e.what()),
              dir.string() + ": cannot read the scenario file: it is a folder");
  }
  { std::ofstream(dir / "bad.scn") << "frames 1\nframes z\n"; }
  try {
    // This file can be read, so the error comes from parsing its second line. The error must carry
    // the full path that was loaded, not just the file name.
    ironvale::LoadScenarioFile(dir / "bad.scn");
    FAIL() << "no error";
  } catch (const ScenarioError& e) {
    EXPECT_EQ(e.file(), (dir / "bad.scn").string());
    EXPECT_EQ(e.line(), 2);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

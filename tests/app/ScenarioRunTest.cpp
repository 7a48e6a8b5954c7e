// The scenario runner in-process, against a headless engine and a small scene of
// probe components.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "app/Runner.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/sdk/PushMessaging.h"
#include "platform/store/SettingsStore.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::KeyCode;

// Static values the probe reads, like the game's process-wide state.
struct ProbeState {
  // Static members outlive a test, and RegisterProbe hands their addresses to the registry, so a
  // script's "static set" writes these variables directly. SetUp calls Reset to bring them back to
  // the values given here.
  static inline int level = 0;
  static inline std::string mode = "none";
  static inline float speed = 1.0f;
  static inline std::vector<std::string> calls;
  // Repeats the initial values by hand. A static added to this struct needs a line here too, or
  // its value carries over from one test to the next.
  static void Reset() {
    level = 0;
    mode = "none";
    speed = 1.0f;
    calls.clear();
  }
  // Note0 and Note2 are registered under the single name "ProbeState.Note", so the number of
  // arguments decides which one a script reaches. The recorded text shows which ran and what it
  // was given.
  static void Note0() { calls.push_back("Note()"); }
  static void Note2(std::string a, int b) {
    calls.push_back("Note(" + a + "," + std::to_string(b) + ")");
  }
  // Stands for a failure inside game code. The message has to come out in the engine's log, and
  // the script has to carry on with its next line.
  static void Throw1(std::string what) { throw std::runtime_error(what); }
};

// Records what it sees each frame.
struct ScenarioProbe : engine::Component {
  // -1 is a value the tests never set, so a 7 or a 4 here can only come from an Awake that ran
  // after the script's commands.
  int coinsAtAwake = -1;
  int levelAtAwake = -1;
  int value = 0;
  // Tests compare this with exactly 1, which catches a missing quit as well as a repeated one.
  int quitCalls = 0;
  // The scene file overrides this with "Level 1" on the Label object. "expect text Label" finds
  // that value although the object has no other component to hold it.
  std::string text = "probe text";
  std::vector<std::string> seen;  // "frame:what"

  // Takes a snapshot when the component wakes. Reading the values later would not show whether
  // they were set before the scene came up.
  void Awake() override {
    coinsAtAwake = engine::PlayerPrefs::GetInt("Coins", -1);
    levelAtAwake = ProbeState::level;
  }
  // Writes nothing in a frame without input, so comparing the whole list also proves that no stray
  // event came in between. The first frame run by a script is number 1. In the frame where a key
  // goes down, both "down" and "held" are recorded, in that order.
  void Update() override {
    const std::string f = std::to_string(engine::Time::frameCount()) + ":";
    if (engine::Input::GetKeyDown(KeyCode::Space)) seen.push_back(f + "down");
    if (engine::Input::GetKey(KeyCode::Space)) seen.push_back(f + "held");
    if (engine::Input::GetKeyUp(KeyCode::Space)) seen.push_back(f + "up");
    // Touches are listed in the engine's index order, but labelled with their finger id. Positions
    // are cut to whole pixels to keep the expected strings short.
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
      engine::Touch t = engine::Input::GetTouch(i);
      seen.push_back(f + "touch" + std::to_string(t.fingerId) + " " +
                     engine::TouchPhaseName(t.phase) + " " + std::to_string(int(t.position.x)) +
                     "," + std::to_string(int(t.position.y)));
    }
  }
  void OnApplicationQuit() override { ++quitCalls; }
  void Add(int n) { value += n; }
  void Bump() { ++value; }
  // Lets a script make the game quit by itself, as opposed to the quit that comes at the end of a
  // script.
  void QuitGame() { engine::Application::Quit(); }
  // 0.25 has an exact binary form, so the mismatch message can be compared as the plain text
  // "0.25".
  void SlowDown() { engine::Time::SetTimeScale(0.25f); }
  // One name bound with and without an argument, in both binding orders.
  std::vector<std::string> marks;
  void Mark() { marks.push_back("Mark()"); }
  void Mark(int n) { marks.push_back("Mark(" + std::to_string(n) + ")"); }
  void Tag() { marks.push_back("Tag()"); }
  void Tag(std::string s) { marks.push_back("Tag(" + s + ")"); }
};

// Gives scripts and scene files the names they use for the probe's members. The casts choose one
// overload each; without them the address of Mark or Tag is ambiguous and does not compile. Mark
// is bound without an argument first and Tag with one first, so a lookup that just took the first
// or the last binding would fail for one of them.
void ReflectProbe(engine::TypeBuilder<ScenarioProbe>& t) {
  t.Field("coinsAtAwake", &ScenarioProbe::coinsAtAwake, engine::kCodeSet)
      .Field("levelAtAwake", &ScenarioProbe::levelAtAwake, engine::kCodeSet)
      .Field("value", &ScenarioProbe::value)
      .Field("text", &ScenarioProbe::text)
      .Op("Add", &ScenarioProbe::Add)
      .Op("Bump", &ScenarioProbe::Bump)
      .Op("QuitGame", &ScenarioProbe::QuitGame)
      .Op("SlowDown", &ScenarioProbe::SlowDown)
      .Op("Mark", static_cast<void (ScenarioProbe::*)()>(&ScenarioProbe::Mark))
      .Op("Mark", static_cast<void (ScenarioProbe::*)(int)>(&ScenarioProbe::Mark))
      .Op("Tag", static_cast<void (ScenarioProbe::*)(std::string)>(&ScenarioProbe::Tag))
      .Op("Tag", static_cast<void (ScenarioProbe::*)()>(&ScenarioProbe::Tag));
}

// Runs from SetUp, so the same names are registered again for each test in the process. The two
// Note functions share a name and differ in their number of arguments: 0 and 2.
void RegisterProbe() {
  auto& r = engine::Registry::Get();
  r.Component<ScenarioProbe>("ScenarioProbe", &ReflectProbe);
  r.StaticField("ProbeState.level", &ProbeState::level);
  r.StaticField("ProbeState.mode", &ProbeState::mode);
  r.StaticField("ProbeState.speed", &ProbeState::speed);
  r.StaticOp("ProbeState.Note", &ProbeState::Note0);
  r.StaticOp("ProbeState.Note", &ProbeState::Note2);
  r.StaticOp("ProbeState.Throw", &ProbeState::Throw1);
}

class ScenarioRun : public testing::Test {
 protected:
  // The probe type has to be registered before a script's "start" loads probe.json, since the file
  // refers to it by name.
  void SetUp() override {
    RegisterProbe();
    ProbeState::Reset();
    dir_ = testing_support::MakeTempDir("scenario");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a script can load it. Inside has no "active" entry of its own and is inactive only
    // through its parent Panel.
    std::ofstream(dir_ / "probe.json") << R"({"objects": [
      {"name": "Probe", "components": [{"type": "ScenarioProbe"}]},
      {"name": "Label", "components": [{"type": "ScenarioProbe", "text": "Level 1"}]},
      {"name": "Panel", "active": false, "children": [{"name": "Inside"}]}
    ]})";
    te_ = std::make_unique<testing_support::TestEngine>();
  }
  // The engine goes first, while its scene file still exists, and the directory is deleted after
  // it.
  void TearDown() override {
    te_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Runs a scenario text that may use $SCENE for the probe scene's path.
  ironvale::ScenarioOutcome Run(std::string text, ironvale::ScenarioHooks hooks = {}) {
    // Replaces one occurrence per pass, 6 being the length of "$SCENE", until none is left. A
    // script without the token passes through unchanged.
    for (size_t at; (at = text.find("$SCENE")) != std::string::npos;)
      text.replace(at, 6, (dir_ / "probe.json").string());
    // The first star opens the unique_ptr and the second gets the engine out of the TestEngine.
    // The runner lives for this call only, but the engine stays, so a second Run in the same test
    // continues with the state the first one left.
    ironvale::ScenarioRunner runner(**te_, std::move(hooks));
    auto out = runner.RunText(text, "t.scn");
    // Has to be copied here, because the runner that holds the count ends with this function.
    frames_ = runner.framesRun();
    return out;
  }
  // One engine at a time: the old one goes before the new one starts.
  void Fresh() {
    // Replaces the engine alone: ProbeState and the temp directory keep their contents. A pointer
    // obtained from Probe() earlier must not be used after this.
    te_.reset();
    te_ = std::make_unique<testing_support::TestEngine>();
  }
  // Searches by object name, because Label carries a ScenarioProbe as well. Returns null when the
  // active scene has no object named Probe, for example before a script has started the scene. The
  // objects can still be read after the game has quit, which many tests rely on.
  ScenarioProbe* Probe() {
    for (auto& go : (*te_)->activeScene().objects())
      if (go->name() == "Probe") return go->GetComponent<ScenarioProbe>();
    return nullptr;
  }

  std::filesystem::path dir_;
  std::unique_ptr<testing_support::TestEngine> te_;
  // Frames run by the last call of Run, as counted by the runner and not by the engine's clock.
  int frames_ = 0;
};

// The values are checked twice, by the script and from C++, so a broken "expect field" that
// accepts anything would not hide a wrong order.
TEST_F(ScenarioRun, CommandsBeforeStartPrepareTheFirstScene) {
  auto out =
      Run("pref set Coins int 7\n"
          "static set ProbeState.level 4\n"
          "start $SCENE\n"
          "expect field ScenarioProbe.coinsAtAwake 7\n"
          "expect field ScenarioProbe.levelAtAwake 4\n");
  ASSERT_TRUE(out.passed()) << out.message;
  ASSERT_NE(Probe(), nullptr);
  EXPECT_EQ(Probe()->coinsAtAwake, 7);
  EXPECT_EQ(Probe()->levelAtAwake, 4);
}

// Frame 1 runs before the key command. The key is then down and held in frame 2 and up in frame 3,
// where it no longer counts as held. Frame 4 adds nothing.
TEST_F(ScenarioRun, AKeyGoesDownInTheNextFrameAndUpInTheOneAfter) {
  auto out = Run("start $SCENE\nframes 1\nkey Space\nframes 3\n");
  ASSERT_TRUE(out.passed()) << out.message;
  EXPECT_EQ(Probe()->seen, (std::vector<std::string>{"2:down", "2:held", "3:up"}));
}

// A phase stays until a later command changes it: "began" is seen in frames 1 and 2. Touch 0 moves
// in frame 3 while touch 1 begins, both finish in frame 4, and frame 5 sees no touch, although the
// script ran it.
TEST_F(ScenarioRun, ATouchHoldsItsPhaseAndAnEndedTouchLeavesAfterOneFrame) {
  auto out =
      Run("start $SCENE\n"
          "touch 0 began 10 20\n"
          "frames 2\n"
          "touch 0 moved 15 25\n"
          "touch 1 began 100 200\n"
          "frames 1\n"
          "touch 0 ended 15 25\n"
          "touch 1 canceled 100 200\n"
          "frames 2\n");
  ASSERT_TRUE(out.passed()) << out.message;
  EXPECT_EQ(Probe()->seen,
            (std::vector<std::string>{"1:touch0 began 10,20", "2:touch0 began 10,20",
                                      "3:touch0 moved 15,25", "3:touch1 began 100,200",
                                      "4:touch0 ended 15,25", "4:touch1 canceled 100,200"}));
}

// The default frame is 1/60 s, so 1 second gives 60 frames. 0.25 / 0.1 is 2.5 and becomes 3. 0.3 /
// 0.1 has to stay 3 and not turn into 4 through floating-point error. In the last case 2 frames
// plus 0.1 / 0.02 = 5 make 7.
TEST_F(ScenarioRun, SecondsRunFramesOfTheCurrentLengthRoundingUp) {
  struct Case {
    const char* text;
    int frames;
  };
  for (Case c : {Case{"seconds 1\n", 60}, Case{"dt 0.1\nseconds 0.25\n", 3},
                 Case{"dt 0.1\nseconds 0.3\n", 3}, Case{"seconds 0\n", 0},
                 Case{"dt 0.02\nframes 2\nseconds 0.1\n", 7}}) {
    // The engine's frame count is compared with this case alone, so it has to start from 0 each
    // time.
    Fresh();
    auto out = Run(c.text);
    ASSERT_TRUE(out.passed()) << out.message;
    EXPECT_EQ(frames_, c.frames) << c.text;
    EXPECT_EQ((*te_)->time().frameCount, c.frames) << c.text;
  }
}

// Add 5 and Bump give 6, and since that check follows the throwing call, it also proves that the
// run went on. The quoted "a b" arrives as one argument, which makes two for the second Note.
TEST_F(ScenarioRun, CallReachesComponentOperationsAndStaticOperationsByArity) {
  auto out =
      Run("start $SCENE\n"
          "call ScenarioProbe.Add 5\n"
          "call ScenarioProbe.Bump\n"
          "call ProbeState.Note\n"
          "call ProbeState.Note \"a b\" 3\n"
          "call ProbeState.Throw boom\n"  // the game's failure: one error line, the run goes on
          "expect field ScenarioProbe.value 6\n");
  ASSERT_TRUE(out.passed()) << out.message;
  EXPECT_EQ(ProbeState::calls, (std::vector<std::string>{"Note()", "Note(a b,3)"}));
  EXPECT_TRUE(te_->log().Has("ProbeState.Throw failed: boom"));
}

// Mark and Tag were bound in opposite orders, and each is called with and without its argument.
// The recorded list shows that binding order has no influence.
TEST_F(ScenarioRun, CallReachesTheOverloadThatTakesAsManyArgumentsAsGiven) {
  auto out = Run("start $SCENE\n"
                 "call ScenarioProbe.Mark 3\n"
                 "call ScenarioProbe.Mark\n"
                 "call ScenarioProbe.Tag\n"
                 "call ScenarioProbe.Tag \"a b\"\n");
  ASSERT_TRUE(out.passed()) << out.message;
  EXPECT_EQ(Probe()->marks, (std::vector<std::string>{"Mark(3)", "Mark()", "Tag()", "Tag(a b)"}));
}

// No scene is started, so there is no probe. Both argument counts fit an overload, so the script
// is valid and fails only while running, with exit code 1 instead of 2.
TEST_F(ScenarioRun, AnOverloadedOperationStillNeedsAnActiveComponent) {
  for (const char* line : {"call ScenarioProbe.Mark", "call ScenarioProbe.Mark 3"}) {
    Fresh();
    auto out = Run(std::string(line) + "\n");
    EXPECT_EQ(out.exitCode, 1) << line;
    EXPECT_EQ(out.message,
              "t.scn:1: expected an active ScenarioProbe in the scene for ScenarioProbe.Mark, "
              "found none");
  }
}

// The script has no command to quit or save; both follow from reaching its end. A second store
// object reads the file again, so the values must have reached the disk and not just memory.
TEST_F(ScenarioRun, TheEndOfTheScriptQuitsAndSavesTheStore) {
  auto out = Run("start $SCENE\npref set Coins int 9\npref set Name string \"A B\"\nframes 2\n");
  ASSERT_TRUE(out.passed()) << out.message;
  EXPECT_EQ(Probe()->quitCalls, 1);
  EXPECT_FALSE((*te_)->store().Dirty());
  engine::SettingsStore reread(te_->dataDir() / "settings.ivs");
  reread.Load();
  EXPECT_EQ(reread.GetInt("Coins"), 9);
  EXPECT_EQ(reread.GetString("Name"), "A B");
}

// "frames 10" is cut short after one frame, and that is not a failure. The expectation after it is
// still evaluated, while a command that needs a running game, such as press, fails with exit code
// 1.
TEST_F(ScenarioRun, AfterTheGameQuitsOnlyExpectationsRun) {
  auto ok =
      Run("start $SCENE\n"
          "pref set Coins int 2\n"
          "call ScenarioProbe.QuitGame\n"
          "frames 10\n"
          "expect pref Coins 2\n");
  ASSERT_TRUE(ok.passed()) << ok.message;
  EXPECT_EQ(frames_, 1);  // the loop ends with the frame in which the game quit
  EXPECT_EQ(Probe()->quitCalls, 1);

  Fresh();
  auto late = Run("start $SCENE\ncall ScenarioProbe.QuitGame\nframes 1\npress Play\n");
  EXPECT_EQ(late.exitCode, 1);
  EXPECT_EQ(late.message,
            "t.scn:4: expected the game to be running for press, found it quit at frame 1");
}

// The field's type decides how a value is read: 42 becomes text for a string and "many" is refused
// for an int. The speed check passes because 0.50004 is only 0.00004 away from 0.5.
TEST_F(ScenarioRun, StaticValuesAreSetAndCheckedByTheirType) {
  auto out =
      Run("static set ProbeState.mode 42\n"  // a string field takes an unquoted number as text
          "expect static ProbeState.mode \"42\"\n"
          "static set ProbeState.speed 0.5\n"
          "expect static ProbeState.speed 0.50004\n"
          "static set ProbeState.level 3\n"
          "expect static ProbeState.level 3\n");
  ASSERT_TRUE(out.passed()) << out.message;
  EXPECT_EQ(ProbeState::mode, "42");
  EXPECT_FLOAT_EQ(ProbeState::speed, 0.5f);

  // A separate script on the same engine, so line numbers start again at 1. The type error makes
  // it a bad script, exit code 2, not a failed expectation.
  auto bad = Run("static set ProbeState.level many\n");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.message,
            "t.scn:1: static set: ProbeState.level: expected an integer, found a string \"many\"");
}

// A name that no object has counts as not active, so "expect active Nobody false" passes. A
// misspelt name in such a check therefore goes unnoticed, while the same name with "true" fails.
TEST_F(ScenarioRun, ExpectActiveLooksAtInactiveObjectsToo) {
  auto out =
      Run("start $SCENE\n"
          "expect active Probe true\n"
          "expect active Panel false\n"
          "expect active Inside false\n"  // own flag on, parent off
          "expect active Nobody false\n");
  EXPECT_TRUE(out.passed()) << out.message;
}

// Both pointers refer to string literals, which live as long as the program, so the parameters can
// be copied freely.
struct Mismatch {
  const char* script;
  const char* message;
};
// Readable, stable test names (the default prints the bytes of the pointers).
void PrintTo(const Mismatch& c, std::ostream* os) {
  std::string name;
  // Keeps at most 48 characters and turns anything but letters and digits into an underscore:
  // "expect scene 3" becomes "expect_scene_3". The cast is needed because isalnum is undefined for
  // negative char values.
  for (char ch : std::string(c.script).substr(0, 48))
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  *os << name;
}

// Inherits the whole fixture, so each row of the table gets its own engine, temp directory and
// reset statics.
class ScenarioExpectFailures : public ScenarioRun, public testing::WithParamInterface<Mismatch> {};

TEST_P(ScenarioExpectFailures, StopTheRunWithExitOneAndSayWhatWasFound) {
  auto out = Run(std::string("pref set Coins int 5\npref set Name string Bob\n"
                             "pref set Vol float 0.25\nstart $SCENE\nframes 1\n") +
                 GetParam().script + "\nframes 5\n");
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_EQ(out.message, GetParam().message);
  EXPECT_EQ(frames_, 1) << "the run stops at the failure";
  EXPECT_EQ(Probe()->quitCalls, 1) << "a failed run still quits";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScenarioExpectFailures,
    testing::Values(
        Mismatch{"expect scene 3", "t.scn:6: expected scene 3, found scene -1 \"probe\""},
        Mismatch{"expect scene \"MainMenu\"",
                 "t.scn:6: expected scene \"MainMenu\", found scene -1 \"probe\""},
        Mismatch{"expect pref Coins 6", "t.scn:6: expected pref Coins 6, found 5"},
        Mismatch{"expect pref Coins absent", "t.scn:6: expected pref Coins absent, found 5"},
        Mismatch{"expect pref Gems 1", "t.scn:6: expected pref Gems 1, found absent"},
        Mismatch{"expect pref Name \"Al\"", "t.scn:6: expected pref Name \"Al\", found \"Bob\""},
        Mismatch{"expect pref Vol 0.3", "t.scn:6: expected pref Vol 0.3, found 0.25"},
        Mismatch{"expect active Panel true", "t.scn:6: expected active Panel true, found false"},
        Mismatch{"expect active Probe false", "t.scn:6: expected active Probe false, found true"},
        Mismatch{"expect active Ghost true",
                 "t.scn:6: expected active Ghost true, found false (no object named \"Ghost\")"},
        Mismatch{"expect text Label \"Level 2\"",
                 "t.scn:6: expected text Label \"Level 2\", found \"Level 1\""},
        Mismatch{"expect text Ghost \"x\"",
                 "t.scn:6: expected text Ghost \"x\", found no object named \"Ghost\""},
        Mismatch{"expect text Panel \"x\"",
                 "t.scn:6: expected text Panel \"x\", found no text label on \"Panel\""},
        Mismatch{"expect field ScenarioProbe.value 1.0002",
                 "t.scn:6: expected field ScenarioProbe.value 1.0002, found 0"},
        Mismatch{"expect static ProbeState.mode on",
                 "t.scn:6: expected static ProbeState.mode on, found \"none\""},
        Mismatch{"call ScenarioProbe.SlowDown\nexpect timescale 1",
                 "t.scn:7: expected timescale 1, found 0.25"},
        Mismatch{"expect position Probe [1,0,0]",
                 "t.scn:6: expected position Probe [1,0,0], found [0.0,0.0,0.0]"},
        Mismatch{"expect position Inside [0,0,0]",
                 "t.scn:6: expected position Inside [0,0,0], found no active object named "
                 "\"Inside\""},
        Mismatch{"press Play",
                 "t.scn:6: expected a button \"Play\" (a UI button on an active object of that "
                 "name, or a GUI button with that label in the last GUI pass), found none"}));

// The differences here go up to 0.00009 (0.25009 against 0.25) and still match. The tolerance also
// applies to an int field, where 0 matches 0.00005, and to each coordinate of a position.
TEST_F(ScenarioRun, ValuesWithinTheToleranceMatch) {
  auto out =
      Run("pref set Vol float 0.25\n"
          "expect pref Vol 0.25009\n"
          "pref set Coins int 5\n"
          "expect pref Coins 5\n"
          "start $SCENE\n"
          "expect field ScenarioProbe.value 0.00005\n"
          "expect timescale 1.00001\n"
          "expect position Probe [0.00005,0,-0.00005]\n"
          "expect text Label \"Level 1\"\n");
  EXPECT_TRUE(out.passed()) << out.message;
}

// The bad line is the third, after one that would set a preference and one that would run two
// frames. Neither has left a trace, so the whole script is checked before its first line takes
// effect. Argument counts and types are part of that check: "Mark x" fits the overload with one
// argument and then fails on its type.
TEST_F(ScenarioRun, UnknownNamesAreRefusedBeforeAnythingRuns) {
  struct Case {
    const char* line;
    const char* message;
  };
  for (Case c : {
           Case{"call Nobody.Run",
                "t.scn:3: call: no component type or static operation named "
                "\"Nobody.Run\""},
           Case{"call ScenarioProbe.Fly", "t.scn:3: call: ScenarioProbe has no operation \"Fly\""},
           Case{"call ScenarioProbe.Add",
                "t.scn:3: call: ScenarioProbe.Add takes one argument "
                "(an int), found 0"},
           Case{"call ScenarioProbe.Add x",
                "t.scn:3: call: ScenarioProbe.Add: expected an int, found \"x\""},
           Case{"call ScenarioProbe.Bump 1",
                "t.scn:3: call: ScenarioProbe.Bump takes no argument, found 1"},
           Case{"call ScenarioProbe.Mark 1 2",
                "t.scn:3: call: ScenarioProbe.Mark takes no argument or one argument "
                "(an int), found 2"},
           Case{"call ScenarioProbe.Mark x",
                "t.scn:3: call: ScenarioProbe.Mark: expected an int, found \"x\""},
           Case{"call ProbeState.Note 1",
                "t.scn:3: call: ProbeState.Note takes 0 or 2 argument(s), found 1"},
           Case{"static set ProbeState.nothing 1",
                "t.scn:3: static set: no static field named \"ProbeState.nothing\""},
           Case{"expect static Nope.x 1",
                "t.scn:3: expect static: no static field named \"Nope.x\""},
           Case{"expect field Nope.x 1", "t.scn:3: expect field: no component type named \"Nope\""},
           Case{"expect field ScenarioProbe.nothing 1",
                "t.scn:3: expect field: ScenarioProbe has no field \"nothing\""},
       }) {
    Fresh();
    auto out = Run(std::string("pref set Coins int 1\nframes 2\n") + c.line + "\n");
    EXPECT_EQ(out.exitCode, 2) << c.line;
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ((*te_)->time().frameCount, 0) << "nothing ran";
    EXPECT_FALSE((*te_)->store().HasKey("Coins")) << "nothing ran";
  }
}

// The operation exists, so the script passes the check up front. Whether a component is there can
// only be known at run time, hence exit code 1.
TEST_F(ScenarioRun, AComponentOperationNeedsAnActiveComponent) {
  auto out = Run("call ScenarioProbe.Bump\n");
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_EQ(out.message,
            "t.scn:1: expected an active ScenarioProbe in the scene for ScenarioProbe.Bump, "
            "found none");
}

// rfind with position 0 tests whether the message starts with the given text. The reason that
// follows comes from the loader and is left open. A name given in quotes is shown in quotes, a
// path without them.
TEST_F(ScenarioRun, StartFailuresAreBadFilesWithTheLoadError) {
  auto out = Run("start \"NoSuchScene\"\n");
  EXPECT_EQ(out.exitCode, 2);
  EXPECT_EQ(out.message.rfind("t.scn:1: start: cannot load scene \"NoSuchScene\": ", 0), 0u)
      << out.message;

  auto path = Run("start missing/level.json\n");
  EXPECT_EQ(path.exitCode, 2);
  EXPECT_EQ(path.message.rfind("t.scn:1: start: cannot load scene missing/level.json: ", 0), 0u)
      << path.message;
}

// The press hook answers true for Play only, so "press Quit" ends the run with exit code 1, after
// the hook has seen it. The quoted "a b" reaches the push hook as a single value.
TEST_F(ScenarioRun, HooksCarryPressAndPush) {
  std::vector<std::string> got;
  ironvale::ScenarioHooks hooks;
  hooks.press = [&](engine::Engine&, const std::string& name) {
    got.push_back("press " + name);
    return name == "Play";
  };
  hooks.push = [&](const std::string& from, bool opened, const std::vector<std::string>& values) {
    std::string s = "push " + from + (opened ? " opened" : " received");
    for (auto& v : values) s += " [" + v + "]";
    got.push_back(s);
    return std::string();
  };
  auto out = Run("press Play\npush fcm opened \"a b\" c\npress Quit\n", hooks);
  EXPECT_EQ(out.exitCode, 1);
  EXPECT_EQ(got,
            (std::vector<std::string>{"press Play", "push fcm opened [a b] [c]", "press Quit"}));
}

// Without a push hook the message goes to the subscribers. The values carry no names in the
// script, so their positions "0" and "1" become the keys.
TEST_F(ScenarioRun, PushDeliversAMessageToTheGamesSubscribers) {
  std::vector<engine::sdk::PushMessage> got;
  int id = engine::sdk::PushMessaging::SubscribeMessageReceived(
      [&](const engine::sdk::PushMessage& m) { got.push_back(m); });
  auto out = Run("push promo opened \"https://a.example/x y\" second\npush other received\n");
  // Comes before the assertions, since a failing ASSERT leaves the test at once and would keep a
  // callback subscribed that refers to the destroyed list.
  engine::sdk::PushMessaging::Unsubscribe(id);
  ASSERT_TRUE(out.passed()) << out.message;
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].From, "promo");
  EXPECT_TRUE(got[0].NotificationOpened);
  using Data = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(got[0].Data, (Data{{"0", "https://a.example/x y"}, {"1", "second"}}));
  EXPECT_EQ(got[1].From, "other");
  EXPECT_FALSE(got[1].NotificationOpened);
  EXPECT_TRUE(got[1].Data.empty());
}

// The state is read after the run and still shows the last frame, the one in which the button went
// down. The click alone runs no frame, so "frames 1" is needed to see it.
TEST_F(ScenarioRun, ClicksPressAndReleaseTheMouseAtThatPixel) {
  auto out = Run("click 30 40\nframes 1\n");
  ASSERT_TRUE(out.passed());
  const engine::InputState& in = (*te_)->input();
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  EXPECT_EQ(in.mousePosition().x, 30);
  EXPECT_EQ(in.mousePosition().y, 40);
}

}  // namespace

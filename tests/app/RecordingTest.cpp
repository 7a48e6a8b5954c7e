// Recorded sessions: a run written with --record replays with --script to the same
// trace, record by record; a recording cut off by a kill replays up to its last
// whole line; a recording that names what the game no longer has fails as any
// scenario does. Through the real executable, as a player attaching a recording
// to a bug report and a developer replaying it would run it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/Recorder.h"
#include "app/Runner.h"
#include "app/Scenario.h"
#include "platform/InputBindings.h"
#include "tests/support/Process.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadWholeFile;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

const fs::path kRoads = fs::path(IRONVALE_SOURCE_CONTENT) / "tests" / "scenarios" / "roads";

class Recording : public testing::Test {
 protected:
  void SetUp() override { dir_ = testing_support::MakeTempDir("recording"); }
  void TearDown() override { fs::remove_all(dir_); }

  testing_support::ProcessResult Run(std::vector<std::string> args) {
    return testing_support::RunProcess(IRONVALE_EXE, args, dir_);
  }
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }

  fs::path dir_;
};

struct Road {
  const char* file;
  std::vector<std::string> args;  // as the road's `# args:` line gives them
};

// A road is a person's input (clicks, mouse motion and keys; taps and drags on a
// phone): recorded, then replayed from the recording alone, the two traces agree
// line for line. The replay gets no --platform or --screen: the header gives them.
TEST_F(Recording, ARecordedRoadReplaysToTheSameTrace) {
  const std::vector<Road> roads = {
      {"desktop_m1_l01.scn", {}},
      {"desktop_m2_l01.scn", {}},  // walks with W into the exit zone
      {"android_1920x1080_m1_l01.scn", {"--platform", "android", "--screen", "1920x1080"}},
      {"android_2340x1080_m2_l01.scn", {"--platform", "android", "--screen", "2340x1080"}},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.file);
    const std::string name = fs::path(road.file).stem().string();
    const fs::path rec = dir_ / (name + ".rec.scn");
    std::vector<std::string> args = {"--script",   (kRoads / road.file).string(),
                                     "--data-dir", (dir_ / (name + "-a")).string(),
                                     "--trace",    (dir_ / (name + "-a.jsonl")).string(),
                                     "--record",   rec.string()};
    args.insert(args.end(), road.args.begin(), road.args.end());
    auto played = Run(args);
    ASSERT_EQ(played.exitCode, 0) << played.err;

    auto replayed = Run({"--script", rec.string(), "--data-dir", (dir_ / (name + "-b")).string(),
                         "--trace", (dir_ / (name + "-b.jsonl")).string()});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;

    const auto a = Lines(ReadWholeFile(dir_ / (name + "-a.jsonl")));
    const auto b = Lines(ReadWholeFile(dir_ / (name + "-b.jsonl")));
    ASSERT_GT(a.size(), 10u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "trace record " << i + 1;

    // Readable: a level's road is a few hundred lines at most, ending in the state.
    const auto lines = Lines(ReadWholeFile(rec));
    EXPECT_LT(lines.size(), 400u);
    EXPECT_EQ(lines.front().rfind("# ironvale-recording seed 0 screen ", 0), 0u);
    const std::string all = ReadWholeFile(rec);
    EXPECT_NE(all.find("\nstart \"GamePlay"), std::string::npos);
    EXPECT_NE(all.find("\nexpect scene \"GamePlay"), std::string::npos);
    if (name.find("_m1_") != std::string::npos) {  // the first mission's score label
      EXPECT_NE(all.find("\nexpect text ScoreLabel "), std::string::npos);
    }
    // Look motion on the desktop, a drag's moved phase on the phone.
    EXPECT_NE(all.find(road.args.empty() ? "\nmouse move " : " moved "), std::string::npos);
  }
}

// The game killed while it records: the file holds whole lines, and with a cut
// last line added (a write stopped half way) the replay warns, leaves that line
// out and reproduces the trace up to where the recording stops.
TEST_F(Recording, AKilledRecordingReplaysUpToItsLastWholeLine) {
  const std::string road = ReadWholeFile(kRoads / "desktop_m1_l01.scn");
  const fs::path script = Write("long.scn", road + "frames 100000000\n");
  const fs::path rec = dir_ / "killed.scn";
  const fs::path traceA = dir_ / "a.jsonl";
  const std::string cmd = "exec \"" IRONVALE_EXE "\" --script \"" + script.string() +
                          "\" --data-dir \"" + (dir_ / "a").string() + "\" --trace \"" +
                          traceA.string() + "\" --record \"" + rec.string() + "\" 2>/dev/null";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Well past the road: the idle frames after it are written every 300 frames.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < until &&
         ReadWholeFile(rec).find("frames 300\nframes 300\n") == std::string::npos)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";

  std::string text = ReadWholeFile(rec);
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.back(), '\n') << "every line is written whole";
  EXPECT_EQ(text.find("expect "), std::string::npos) << "a killed game writes no end";
  std::ofstream(rec, std::ios::app) << "frames 3";  // cut in the middle of "frames 300"

  auto replayed = Run({"--script", rec.string(), "--data-dir", (dir_ / "b").string(), "--trace",
                       (dir_ / "b.jsonl").string()});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  const int lastLine = static_cast<int>(Lines(text).size()) + 1;
  EXPECT_NE(replayed.err.find(rec.string() + ":" + std::to_string(lastLine) +
                              ": warning: the recording ends in the middle of a line"),
            std::string::npos)
      << replayed.err;

  // The replay's records are the killed run's, but for the quit its end adds.
  const auto a = Lines(ReadWholeFile(traceA));
  auto b = Lines(ReadWholeFile(dir_ / "b.jsonl"));
  ASSERT_GE(b.size(), 3u);
  ASSERT_NE(b.back().find("\"kind\":\"quit\""), std::string::npos);
  const int lastFrame = std::atoi(b.back().c_str() + std::string("{\"frame\":").size());
  b.pop_back();
  if (b.back().find("\"kind\":\"store\"") != std::string::npos) b.pop_back();
  ASSERT_LE(b.size(), a.size());
  for (size_t i = 0; i < b.size(); ++i) ASSERT_EQ(a[i], b[i]) << "trace record " << i + 1;
  // Every record the killed run made up to the replay's last frame, and that is past
  // the road (about 1000 frames).
  size_t upTo = 0;
  while (upTo < a.size() &&
         std::atoi(a[upTo].c_str() + std::string("{\"frame\":").size()) <= lastFrame)
    ++upTo;
  EXPECT_EQ(b.size(), upTo);
  EXPECT_GT(lastFrame, 1200);
}

// A recording that names a scene, a key or a static the game does not have fails
// at its line, as any scenario does; a scenario without the header keeps its last
// line even without a line break.
TEST_F(Recording, ARecordingOfWhatNoLongerExistsFailsAtItsLine) {
  const std::string header = "# ironvale-recording seed 0 screen 1280x720 platform desktop\n";
  struct Case {
    const char* text;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"start \"Gone Level\"\nframes 3\n", "r.scn:2: start: cannot load scene \"Gone Level\""},
      {"start 0\nkey Hyper down\nframes 1\n", "r.scn:3: key: unknown key \"Hyper\""},
      {"static set Gone.field 3\nstart 0\n", "r.scn:2: static set: no static field named"},
      {"start 0\nframes 1\nsteps 0.02 0.5\n", "r.scn:4: steps: each length must be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const fs::path rec = Write("r.scn", header + c.text);
    auto r = Run({"--script", rec.string(), "--data-dir", (dir_ / "d").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(rec.parent_path().string() + "/" + c.message), std::string::npos) << r.err;
  }
  const fs::path plain = Write("plain.scn", "pref set Coins int 5\nexpect pref Coins 6");
  EXPECT_EQ(Run({"--script", plain.string(), "--data-dir", (dir_ / "d").string()}).exitCode, 1)
      << "the last line of an ordinary scenario runs";
}

// The commands a recording adds to the language, each reaching the engine the way
// the window's event does.
TEST(RecordingCommands, ReachTheEngineAsTheWindowsEventsDo) {
  engine::EngineConfig config;
  config.contentDir = IRONVALE_SOURCE_CONTENT;
  testing_support::TestEngine te(config);
  te->inputFeed().SetBindings(engine::LoadBindings(config.contentDir, te.dataDir()));
  ironvale::ScenarioRunner runner(*te);
  auto out = runner.RunText(
      "steps 0.02 0.03125\n"
      "window size 800 480\n"
      "window fullscreen on\n"
      "mouse at 10.5 20\n"
      "mouse wheel 0 -1\n"
      "pad a down\n"
      "pad leftx 0.5\n"
      "frames 1\n"
      "expect timescale 1\n");
  ASSERT_TRUE(out.passed()) << out.message;
  EXPECT_EQ(runner.framesRun(), 3);
  EXPECT_EQ(te->time().unscaledDeltaTime, 0.03125f) << "the last step stays the length";
  EXPECT_EQ(te->screenWidth(), 800);
  EXPECT_EQ(te->screenHeight(), 480);
  EXPECT_TRUE(te->fullScreen());
  const engine::InputState& in = te->input();
  EXPECT_EQ(in.mousePosition().x, 10.5f);
  EXPECT_EQ(in.mousePosition().y, 20.0f);
  EXPECT_EQ(in.mouseScrollDelta().y, -1.0f);
  EXPECT_TRUE(in.GetButton("Jump")) << "pad a is bound to Jump";
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.5f) << "pad leftx is bound to Horizontal";

  // Focus loss without a level to pause freezes the time scale; its return thaws it.
  ironvale::ScenarioRunner focus(*te);
  EXPECT_TRUE(focus
                  .RunText("window focus lost\nexpect timescale 0\n"
                           "window focus gained\nexpect timescale 1\n"
                           "window focus lost nopause\nexpect timescale 1\n")
                  .passed());
}

TEST(RecordingWords, NumbersReadBackAsTheSameFloat) {
  for (float v : {0.0f, 640.0f, -174.0f, 0.1f, 1.0f / 60.0f, 0.016801976f, 1e-7f, 1234567.9f,
                  -0.75f, 3.4e38f, std::nextafter(0.3f, 1.0f)}) {
    const std::string w = ironvale::FloatWord(v);
    EXPECT_EQ(static_cast<float>(std::strtod(w.c_str(), nullptr)), v) << w;
  }
  EXPECT_EQ(ironvale::FloatWord(640.0f), "640");
  EXPECT_EQ(ironvale::FloatWord(0.5f), "0.5");
  EXPECT_EQ(*ironvale::TextWord("Play ", false), "\"Play \"");
  EXPECT_EQ(*ironvale::TextWord("a\"b\\c", false), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(*ironvale::TextWord("Coins", false), "Coins");
  EXPECT_FALSE(ironvale::TextWord("two\nlines", false));
}

TEST(RecordingHeader, IsReadFromTheFirstLineOnly) {
  auto s = ironvale::ParseScenario(
      "# ironvale-recording seed 7 screen 800x480 platform android\nframes 1\n", "r.scn");
  ASSERT_TRUE(s.recording);
  EXPECT_EQ(s.recording->seed, 7u);
  EXPECT_EQ(s.recording->screenWidth, 800);
  EXPECT_EQ(s.recording->screenHeight, 480);
  EXPECT_EQ(s.recording->platform, engine::RuntimePlatform::Android);
  EXPECT_FALSE(ironvale::ParseScenario("frames 1\n# ironvale-recording seed 7 screen 800x480 "
                                       "platform android\n",
                                       "r.scn")
                   .recording);
  EXPECT_THROW(ironvale::ParseScenario("# ironvale-recording seed x screen 800x480 platform "
                                       "android\n",
                                       "r.scn"),
               ironvale::ScenarioError);
  // The header line reads back as what wrote it.
  ironvale::RecordingHeader h{12, 2340, 1080, engine::RuntimePlatform::Android};
  auto back = ironvale::ParseRecordingHeader(ironvale::RecordingHeaderLine(h), "r.scn");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->seed, 12u);
  EXPECT_EQ(back->screenWidth, 2340);
}

}  // namespace

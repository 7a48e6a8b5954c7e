// A person's session in the game's own window, recorded: real X events (xdotool)
// on a virtual display, on the real clock (so every frame has its own length),
// written with --record, and at the same time F9 records a part of it into the
// data folder. Both files replay headless to the window's trace, record by record.
// Skipped when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/UiLayout.h"
#include "tests/support/Process.h"
#include "tests/support/TestEngine.h"
#include "tests/support/WindowDriving.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing_support::ReadWholeFile;

constexpr int kW = 1280, kH = 720;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Where a person would click a UI object.
testing_support::WindowPoint CentreOf(const std::string& scene, const std::string& object) {
  return testing_support::CentreInWindow(scene, object, kW, kH);
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

pid_t Spawn(const std::string& cmd) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", ("exec " + cmd).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

TEST(WindowPlayRecording, ASessionInTheWindowReplaysHeadlessToTheSameTrace) {
  if (!testing_support::HaveTool("Xvfb") || !testing_support::HaveTool("xdotool"))
    GTEST_SKIP() << "Xvfb or xdotool is not installed (tools/setup.sh installs them)";
  const auto tick = CentreOf("Consent", "TickBox"), ok = CentreOf("Consent", "OK");
  const auto play = CentreOf("Mainmenu", "Play");
  const fs::path dir = testing_support::MakeTempDir("window-recording");
  const fs::path data = dir / "data", trace = dir / "window.jsonl", rec = dir / "session.scn";
  const std::string display = ":" + std::to_string(200 + (getpid() + 350) % 700);
  const pid_t xvfb = Spawn("Xvfb " + display + " -screen 0 1280x720x24 -nolisten tcp 2>/dev/null");
  ASSERT_TRUE(WaitFor([&] { return fs::exists("/tmp/.X11-unix/X" + display.substr(1)); }, 10));
  const pid_t game =
      Spawn("env DISPLAY=" + display +
            " ASAN_OPTIONS=detect_leaks=0 \"" IRONVALE_EXE "\" --screen 1280x720 --data-dir \"" +
            data.string() + "\" --trace \"" + trace.string() + "\" --record \"" + rec.string() +
            "\" 2>\"" + (dir / "err.txt").string() + "\"");
  auto xdo = [&](const std::string& args) {
    std::system(("DISPLAY=" + display + " xdotool " + args + " >/dev/null 2>&1").c_str());
  };
  auto click = [&](testing_support::WindowPoint p) {
    xdo("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
  };
  auto sees = [&](const std::string& text) {
    return WaitFor([&] { return ReadWholeFile(trace).find(text) != std::string::npos; }, 20);
  };

  EXPECT_TRUE(sees("\"name\":\"Consent\""));
  Wait(1);
  click(tick);
  Wait(0.3);
  click(ok);
  EXPECT_TRUE(sees("\"name\":\"Mainmenu\""));
  xdo("key F9");  // F9 records from here on (the file begins where the session began)
  Wait(1);
  xdo("mousemove 200 200 mousemove 260 240 keydown w");
  Wait(0.4);
  xdo("keyup w key a");
  click(play);
  EXPECT_TRUE(sees("\"name\":\"ModeSelection\""));
  Wait(0.5);
  xdo("key F9");
  Wait(1);
  kill(game, SIGTERM);  // as closing the window
  int status = 0;
  waitpid(game, &status, 0);
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadWholeFile(dir / "err.txt");

  const std::string recorded = ReadWholeFile(rec);
  EXPECT_NE(recorded.find("\nsteps "), std::string::npos) << "each frame keeps its own length";
  EXPECT_NE(recorded.find("\nkey W down\n"), std::string::npos);
  EXPECT_NE(recorded.find("\nexpect scene \"ModeSelection\""), std::string::npos);

  const auto window = Lines(ReadWholeFile(trace));
  auto replay = [&](const fs::path& file, const std::string& name) {
    auto r = testing_support::RunProcess(
        IRONVALE_EXE,
        {"--script", file.string(), "--data-dir", (dir / (name + "-data")).string(), "--trace",
         (dir / (name + ".jsonl")).string()},
        dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return Lines(ReadWholeFile(dir / (name + ".jsonl")));
  };
  const auto headless = replay(rec, "replay");
  ASSERT_EQ(window.size(), headless.size());
  for (size_t i = 0; i < window.size(); ++i)
    ASSERT_EQ(window[i], headless[i]) << "trace record " << i + 1;

  // The F9 file, named by the time, replays the session up to the second F9; its
  // end adds the quit (and a save) the window made later.
  fs::path f9;
  for (const auto& entry : fs::directory_iterator(data))
    if (std::regex_match(entry.path().filename().string(),
                         std::regex(R"(ironvale-\d{4}-\d\d-\d\d-\d{6}(-\d+)?\.scn)")))
      f9 = entry.path();
  ASSERT_FALSE(f9.empty()) << "no ironvale-DATE.scn in the data folder";
  auto part = replay(f9, "f9");
  ASSERT_GE(part.size(), 2u);
  part.pop_back();  // quit
  if (part.back().find("\"kind\":\"store\"") != std::string::npos) part.pop_back();
  ASSERT_LE(part.size(), window.size());
  for (size_t i = 0; i < part.size(); ++i)
    ASSERT_EQ(window[i], part[i]) << "trace record " << i + 1;
  EXPECT_NE(ReadWholeFile(f9).find("\nexpect scene \"ModeSelection\""), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace

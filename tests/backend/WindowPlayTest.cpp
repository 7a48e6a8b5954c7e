// The game played as a person plays it: real X events (xdotool) into the game's own
// window on a virtual display, on the real clock, from the consent screen. Quick
// clicks (press and release between two frames) take every menu; in level 1 the
// Play click captures the mouse, relative motion turns the view, a click fires the
// rifle without the no-bullets notice, Escape pauses and resumes; Main from the
// frozen pause reaches the menus, whose timed loads still come; free battle is
// lost by holding the trigger until the rifle runs dry. The trace is the witness.
// Skipped when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/UiLayout.h"
#include "tests/support/TestEngine.h"
#include "tests/support/WindowDriving.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kW = 1280, kH = 720;

// Where a person would click a UI object.
using Point = testing_support::WindowPoint;
Point CentreOf(const std::string& scene, const std::string& object) {
  return testing_support::CentreInWindow(scene, object, kW, kH);
}

class WindowPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::HaveTool("Xvfb") || !testing_support::HaveTool("xdotool"))
      GTEST_SKIP() << "Xvfb or xdotool is not installed (tools/setup.sh installs them)";
    dir_ = testing_support::MakeTempDir("window-play");
    display_ = ":" + std::to_string(200 + getpid() % 700);
    xvfb_ = Spawn("Xvfb " + display_ + " -screen 0 1280x720x24 -nolisten tcp");
    const fs::path socket = "/tmp/.X11-unix/X" + display_.substr(1);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(socket); }, 10)) << "Xvfb did not start";
    trace_ = dir_ / "trace.jsonl";
    game_ =
        Spawn("DISPLAY=" + display_ +
              " ASAN_OPTIONS=detect_leaks=0 \"" IRONVALE_EXE "\" --screen 1280x720 --data-dir \"" +
              (dir_ / "data").string() + "\" --trace \"" + trace_.string() + "\"");
  }

  void TearDown() override {
    if (game_ > 0) kill(game_, SIGTERM);
    if (game_ > 0) WaitFor([&] { return kill(game_, 0) != 0; }, 5);
    if (xvfb_ > 0) kill(xvfb_, SIGTERM);
  }

  // Starts a shell command in the background; its process id.
  pid_t Spawn(const std::string& cmd) {
    const fs::path pidFile = dir_ / ("pid" + std::to_string(++spawned_));
    std::system(("(" + cmd + ") >>\"" + (dir_ / "out.txt").string() + "\" 2>&1 & echo $! >\"" +
                 pidFile.string() + "\"")
                    .c_str());
    std::ifstream in(pidFile);
    pid_t pid = 0;
    in >> pid;
    return pid;
  }

  static bool WaitFor(const std::function<bool()>& done, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
  }

  std::string Trace() const {
    std::ifstream in(trace_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Waits until the trace holds `text` after what earlier waits consumed.
  bool SeeInTrace(const std::string& text, double seconds = 15) {
    bool found = WaitFor(
        [&] {
          const std::string t = Trace();
          const size_t at = t.find(text, seen_);
          if (at == std::string::npos) return false;
          seen_ = at + text.size();
          return true;
        },
        seconds);
    if (!found) ADD_FAILURE() << "the trace never showed " << text;
    return found;
  }
  bool SeeScene(const std::string& name) {
    return SeeInTrace("\"kind\":\"scene\",\"index\"", 20) &&
           SeeInTrace("\"name\":\"" + name + "\"", 1);
  }

  void Xdo(const std::string& args) {
    std::system(("DISPLAY=" + display_ + " xdotool " + args + " >/dev/null 2>&1").c_str());
  }
  // A quick click: press and release with nothing between them.
  void Click(Point p) {
    Xdo("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
  }
  static void Wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }

  fs::path dir_, trace_;
  std::string display_;
  pid_t xvfb_ = 0, game_ = 0;
  int spawned_ = 0;
  size_t seen_ = 0;
};

TEST_F(WindowPlay, APersonPlaysFromTheConsentScreenWithMouseAndKeyboard) {
  const Point tick = CentreOf("Consent", "TickBox"), ok = CentreOf("Consent", "OK");
  const Point play = CentreOf("Mainmenu", "Play");
  const Point missions = CentreOf("ModeSelection", "Missions");
  const Point mission1 = CentreOf("ModeSelection", "Mission1");
  const Point freeBattle = CentreOf("ModeSelection", "FreeBattle");
  const Point level1 = CentreOf("Mission 1", "Level1");
  const Point playButton = CentreOf("GamePlay 7", "PlayButton");
  const Point mainButton = CentreOf("GamePlay 7", "PausedMain");
  const Point playButtonFree = CentreOf("GamePlay", "PlayButton");

  ASSERT_TRUE(SeeScene("Consent"));
  Wait(1);
  Click(tick);
  Wait(0.3);
  Click(ok);
  ASSERT_TRUE(SeeScene("Mainmenu"));
  Wait(1.5);
  Click(play);
  ASSERT_TRUE(SeeScene("ModeSelection"));
  Wait(4);  // the menu's interstitial plays on the real clock
  Click(missions);
  Wait(0.8);
  Click(mission1);
  ASSERT_TRUE(SeeScene("Mission 1"));
  Wait(4);
  Click(level1);
  ASSERT_TRUE(SeeScene("GamePlay 7"));
  Wait(2);

  // Play captures the mouse; motion turns, a click fires the rifle.
  Click(playButton);
  ASSERT_TRUE(SeeInTrace("Mouse captured for play", 5));
  Xdo("mousemove_relative -- -174 -11");
  Wait(0.5);
  Xdo("click 1");
  EXPECT_TRUE(SeeInTrace("\"clip\":\"shot\"", 5)) << "a captured click fires the gun";
  Wait(0.5);
  EXPECT_EQ(Trace().find("Dont shoot "), std::string::npos) << "no no-bullets notice";

  // Escape pauses and frees the mouse; Escape again resumes and takes it back.
  Xdo("key Escape");
  EXPECT_TRUE(SeeInTrace("GamePlay_Pause_Level", 5));
  EXPECT_TRUE(SeeInTrace("Mouse released", 5));
  Wait(4.5);  // the pause panel freezes the game after its break
  Xdo("key Escape");
  EXPECT_TRUE(SeeInTrace("Mouse captured for play", 5));

  // Main from the frozen pause: the menus run again.
  Xdo("key p");
  EXPECT_TRUE(SeeInTrace("Mouse released", 5));
  Wait(4.5);
  Click(mainButton);
  ASSERT_TRUE(SeeScene("ModeSelection"));
  Wait(4);
  Click(freeBattle);
  ASSERT_TRUE(SeeScene("GamePlay")) << "the menus' timed load came after a frozen pause";
  Wait(2);
  Click(playButtonFree);
  ASSERT_TRUE(SeeInTrace("Mouse captured for play", 5));
  Wait(3.5);                           // the intro
  Xdo("mousemove_relative -- 900 0");  // turn away from the guards
  Wait(0.5);
  Xdo("mousedown 1");
  EXPECT_TRUE(SeeInTrace("GamePlay_Fail_Level", 60)) << "running dry fails the level";
  Xdo("mouseup 1");
  EXPECT_TRUE(SeeInTrace("Mouse released", 5));
}

}  // namespace

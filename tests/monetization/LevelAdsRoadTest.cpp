// The ad requests of a whole road, from a level selection screen into a level and
// on to its result, read from the trace of the real executable. The level part of
// each road is the road table's own (tests/scenarios/roads), played by input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The road's commands after its `start` line (its set-up is what the menus do here).
std::string RoadAfterStart(const std::string& road) {
  std::ifstream in(testing_support::SourceContentDir() / "tests" / "scenarios" / "roads" / road);
  std::string out, line;
  bool started = false;
  while (std::getline(in, line)) {
    if (started) out += line + "\n";
    if (line.starts_with("start ")) started = true;
  }
  return out;
}

// One short line per scene change, analytics event and ads call, in trace order:
// "scene GamePlay 7", "event level_started_...", "ads showBanner 1 big top left".
Strings Road(const fs::path& trace) {
  Strings out;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    const std::string kind = j["kind"];
    if (kind == "scene") out.push_back("scene " + j["name"].get<std::string>());
    if (kind == "analytics") out.push_back("event " + j["event"].get<std::string>());
    if (kind == "ads" && j.contains("call")) {
      std::string s = "ads " + j["call"].get<std::string>();
      if (j.contains("placement")) s += " " + std::to_string(j["placement"].get<int>());
      if (j.contains("layout")) s += " " + j["layout"].get<std::string>();
      out.push_back(s);
    }
    if (kind == "link") out.push_back("link " + j["url"].get<std::string>());
  }
  return out;
}

// `want` appears in `got` in this order, each right after the line before it was
// found or later.
::testing::AssertionResult InOrder(const Strings& got, const Strings& want) {
  size_t at = 0;
  for (const std::string& w : want) {
    while (at < got.size() && got[at] != w) ++at;
    if (at == got.size()) {
      std::string all;
      for (const auto& g : got) all += "  " + g + "\n";
      return ::testing::AssertionFailure() << "missing, in order: \"" << w << "\"\nthe road:\n"
                                           << all;
    }
    ++at;
  }
  return ::testing::AssertionSuccess();
}

// The lines between the first `from` and the next scene change.
Strings Within(const Strings& got, const std::string& from) {
  Strings out;
  size_t i = 0;
  while (i < got.size() && got[i] != from) ++i;
  for (++i; i < got.size() && !got[i].starts_with("scene "); ++i) out.push_back(got[i]);
  return out;
}

class LevelAdsRoad : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing_support::MakeTempDir("adsroad"); }
  void TearDown() override { fs::remove_all(dir_); }

  Strings Play(const std::string& script) {
    std::ofstream(dir_ / "road.scn") << script;
    const auto r = testing_support::RunProcess(
        IRONVALE_EXE,
        {"--script", (dir_ / "road.scn").string(), "--data-dir", (dir_ / "data").string(),
         "--trace", (dir_ / "trace.jsonl").string()},
        dir_);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return Road(dir_ / "trace.jsonl");
  }

  fs::path dir_;
};

TEST_F(LevelAdsRoad, FirstMissionFromItsSelectionToSuccessAndNext) {
  const Strings road = Play(
      "pref set LevelOpen int 1\n"
      "start \"Mission 1\"\n"
      "frames 2\n"
      "press Level1\n"
      "seconds 5.2\n"
      "expect scene \"GamePlay 7\"\n" +
      RoadAfterStart("desktop_m1_l01.scn") +
      "expect static AdSdk.bannerPlacement 1\n"
      "press NextButton\n"
      "frames 3\n"
      "expect scene \"GamePlay 7\"\n"
      "expect pref CurrentLevel 2\n"
      "expect static AdSdk.bannerPlacement null\n");
  EXPECT_TRUE(InOrder(road, {
                                "scene Mission 1",
                                "ads showInterstitial 3",
                                "event level_started_Level_No_0",
                                // the loading panel's big banner
                                "ads showBanner 1 big top left",
                                // gone with its panel when the screen closes
                                "ads hideBanner",
                                "scene GamePlay 7",
                                "ads initialize",
                                "event level_started_GamePlay_Success_Level_0",
                                // the success dialog's big banner and interstitial
                                "ads showBanner 1 big top left",
                                "ads showInterstitial 4",
                                "event level_started_GamePlay_Next_Level_0",
                                "scene GamePlay 7",
                                // the next level's facade starts with no banner up
                                "ads initialize",
                                "ads hideBanner",
                            }));
  // While the level is played nothing asks for an ad.
  const Strings level = Within(road, "scene GamePlay 7");
  for (const std::string& line : level) {
    if (line == "event level_started_GamePlay_Success_Level_0") break;
    EXPECT_FALSE(line.starts_with("ads show")) << line;
  }
}

TEST_F(LevelAdsRoad, SecondMissionFromItsSelectionToSuccessAndTheMenu) {
  const Strings road = Play(
      "start \"Mission 2\"\n"
      "frames 2\n"
      "press Level1\n"
      "seconds 10.2\n"
      "expect scene \"GamePlay\"\n"
      "expect static GlobalScripts.CurrLevelIndex 10\n" +
      RoadAfterStart("desktop_m2_l01.scn") +
      "press SuccessMain\n"
      "frames 3\n"
      "expect scene 2\n");
  EXPECT_TRUE(InOrder(road, {
                                "scene Mission 2",
                                "ads showInterstitial 5",
                                "ads showBanner 1 big top left",
                                "ads hideBanner",
                                "scene GamePlay",
                                "ads initialize",
                                "event level_started_GamePlay_Success_Level_10",
                                "ads showBanner 1 big top left",
                                "ads showInterstitial 9",
                                "event level_started_GamePlay_Main_Level_10",
                                "scene ModeSelection",
                                // the way back to a menu: an interstitial and the small banner
                                "ads showInterstitial 2",
                                "ads showBanner 2",
                            }));
}

// The pause break: the dialog and its loading cover ask for the big banner and an
// interstitial; resuming brings the small banner back for the rest of the level.
TEST_F(LevelAdsRoad, ThePauseBreakAsksForAdsAndResumeBringsTheSmallBanner) {
  const Strings road = Play(
      "pref set CurrentLevel int 1\n"
      "static set GlobalScripts.CurrLevelIndex 0\n"
      "start \"GamePlay 7\"\n"
      "seconds 1\n"
      "click 640 360\n"
      "frames 3\n"
      "key Escape\n"
      "frames 3\n"
      "expect active PausedPanel true\n"
      "expect active LoadingPannel true\n"
      "seconds 3.2\n"
      "expect active LoadingPannel false\n"
      "expect timescale 0\n"
      "press ResumeButton\n"
      "frames 2\n"
      "expect timescale 1\n"
      "expect static AdSdk.bannerPlacement 4\n");
  EXPECT_TRUE(InOrder(road, {
                                "scene GamePlay 7",
                                "ads initialize",
                                "event level_started_GamePlay_Pause_Level_0",
                                "ads showBanner 1 big top left",
                                "ads showInterstitial 4",
                                "ads showBanner 4",
                            }));
}

// A tapped notification reaches the game on the main menu: its events are sent and
// its (web) link opened; one received while the game is open is only reported.
TEST_F(LevelAdsRoad, APushMessageTappedInTheMainMenuSendsItsEvents) {
  const Strings road = Play(
      "start \"Mainmenu\"\n"
      "frames 3\n"
      "push promo opened \"https://example.com/offer\"\n"
      "frames 1\n"
      "push promo received \"https://example.com/other\"\n"
      "frames 1\n");
  const Strings menu = Within(road, "scene Mainmenu");
  EXPECT_TRUE(InOrder(menu, {"event Open_Notification_Opened", "event Open_Click",
                             "link https://example.com/offer",
                             "event Open_Notification_Received"}));
  for (const std::string& line : menu) EXPECT_NE(line, "link https://example.com/other");
}

// The notification that opened the game comes before the first screen listens.
TEST_F(LevelAdsRoad, TheNotificationThatOpensTheGameIsReportedOnTheConsentScreen) {
  const Strings road = Play(
      "start 0\n"
      "push promo opened \"https://example.com/launch\"\n"
      "frames 5\n");
  EXPECT_TRUE(InOrder(road, {"scene Consent", "event Open_Notification_Opened", "event Open_Click",
                             "link https://example.com/launch"}));
}

}  // namespace

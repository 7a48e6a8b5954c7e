#pragma once
// A small level scene with the play controller, the dialogs, the timer and their
// panels (tests/fixtures/level/dialogs_level.json), in a build list that holds
// the scenes the dialogs navigate to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level/GameDialogs.h"
#include "level/GameManager1.h"
#include "level/TimeController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/sdk/AnalyticsClient.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiModule.h"
#include "state/GlobalScripts.h"
#include "tests/support/TestEngine.h"

namespace level_test {

inline constexpr const char* kLevelFile = "tests/fixtures/level/dialogs_level.json";
inline constexpr const char* kMenuFile = "tests/fixtures/level/dialogs_menu.json";

class LevelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    eng->SetBuildList({{2, "ModeSelection", kMenuFile},
                       {3, "Mission 1", kMenuFile},
                       {4, "GamePlay 7", kLevelFile},
                       {5, "GamePlay", kLevelFile}});
    eng->SetTraceSink([this](const nlohmann::ordered_json& line) {
      if (line["kind"] == "scene") loads.push_back(line["name"].get<std::string>());
    });
    ironvale::GlobalScripts::CurrLevelIndex = 3;
  }
  void TearDown() override { ironvale::GlobalScripts::CurrLevelIndex = 0; }

  // Loads the level as the first mission's level scene and runs its first frame.
  void LoadLevel(int levelIndex = 3) {
    ironvale::GlobalScripts::CurrLevelIndex = levelIndex;
    ASSERT_TRUE(eng->LoadSceneNow("GamePlay 7"));
    loads.clear();
    Frames(1);
  }
  // Waits out the freeze's half second, then presses Play.
  void LoadAndPlay(int levelIndex = 3) {
    LoadLevel(levelIndex);
    Frames(10);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(engine::ui::PressButtonNamed(*eng, "PlayButton"));
  }

  void Frames(int n, double dt = 0.1) { eng.Frames(n, dt); }
  // Runs frames of dt until `seconds` of unscaled time have passed.
  void Seconds(double seconds, double dt = 0.1) {
    Frames(static_cast<int>(seconds / dt + 0.5), dt);
  }

  engine::GameObject* Obj(const std::string& name) {
    engine::GameObject* go = eng.Object(name);
    if (!go) ADD_FAILURE() << "no object " << name;
    return go;
  }
  bool Active(const std::string& name) { return Obj(name)->activeInHierarchy(); }

  ironvale::GameManager1* gm() { return ironvale::GameManager1::instance.get(); }
  ironvale::GameDialogs* dialogs() { return ironvale::GameDialogs::instance.get(); }
  ironvale::TimeController* timer() {
    return Obj("Timer")->GetComponent<ironvale::TimeController>();
  }

  int Events(const std::string& name) const {
    int n = 0;
    for (auto& e : analytics.events) n += e == name;
    return n;
  }
  // The clips played once on an object's own audio source.
  std::vector<std::string> OneShots(const std::string& object) {
    std::vector<std::string> out;
    for (auto& e : Obj(object)->GetComponent<engine::AudioSource>()->history())
      if (e.mode == "once") out.push_back(e.clip);
    return out;
  }

  // A key as the settings file on disk holds it (-1 when absent).
  int SavedInt(const std::string& key) {
    engine::SettingsStore s(dataDir() / eng->config().settingsFile);
    s.Load();
    return s.HasKey(key) ? s.GetInt(key) : -1;
  }
  std::filesystem::path dataDir() const { return eng.dataDir(); }

  testing_support::TestEngine eng;
  engine::sdk::RecordingAnalyticsClient analytics;
  engine::sdk::ScopedAnalyticsClient scopedAnalytics{analytics};
  std::vector<std::string> loads;  // scenes loaded, from the trace
};

}  // namespace level_test

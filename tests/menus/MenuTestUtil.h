#pragma once
// Menu screen fixtures: scene files under tests/fixtures/menus placed in a build
// list at the indices the menus rely on, analytics recorded, the scenes loaded
// and the links opened read from the trace, and the shared static state put back
// after each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/MissionOneSelection.h"
#include "menus/MissionSelection.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/sdk/AnalyticsClient.h"
#include "platform/ui/UiModule.h"
#include "state/GlobalScripts.h"
#include "tests/support/TestEngine.h"

namespace menus_test {

inline std::string Fixture(const std::string& file) { return "tests/fixtures/menus/" + file; }

struct SceneLoad {
  int index;
  std::string name;
  double time;  // scaled game time when it became active
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng->SetTraceSink([this](const nlohmann::ordered_json& line) {
      const std::string kind = line["kind"].get<std::string>();
      if (kind == "scene")
        loads.push_back({line["index"].get<int>(), line["name"].get<std::string>(),
                         line["time"].get<double>()});
      if (kind == "link") links.push_back(line["url"].get<std::string>());
    });
  }
  void TearDown() override {
    ironvale::GlobalScripts::CurrLevelIndex = 0;
    ironvale::MissionOneSelection::loadcheck = false;
    ironvale::MissionOneSelection::levelLoaded.clear();
    ironvale::MissionSelection::levelLoaded.clear();
    engine::Time::SetTimeScale(1);
  }

  // Loads a build-list scene now and runs its first frame (Start).
  void Open(const std::string& name) {
    ASSERT_TRUE(eng->LoadSceneNow(name)) << ::testing::PrintToString(eng.log().Errors());
    loads.clear();
    Frames(1);
  }

  void Frames(int n, double dt = 0.1) { eng.Frames(n, dt); }
  // Frames of dt until `seconds` of unscaled time have passed.
  void Seconds(double seconds, double dt = 0.1) {
    Frames(static_cast<int>(seconds / dt + 0.5), dt);
  }

  // The object of that name in the active scene, active or not.
  engine::GameObject* Obj(const std::string& name) {
    engine::GameObject* go = eng.Object(name);
    if (!go) ADD_FAILURE() << "no object " << name;
    return go;
  }
  bool Active(const std::string& name) {
    engine::GameObject* go = Obj(name);
    return go && go->activeInHierarchy();
  }
  template <class T>
  T* Screen(const std::string& object) {
    engine::GameObject* go = Obj(object);
    return go ? go->GetComponent<T>() : nullptr;
  }

  int activeIndex() { return eng->activeScene().buildIndex(); }
  std::vector<std::string> events() const { return analytics.events; }
  // The clips played once on an object's own audio source.
  int OneShots(const std::string& object) {
    int n = 0;
    for (auto& e : Obj(object)->GetComponent<engine::AudioSource>()->history())
      n += e.mode == "once";
    return n;
  }

  testing_support::TestEngine eng;
  engine::sdk::RecordingAnalyticsClient analytics;
  engine::sdk::ScopedAnalyticsClient scopedAnalytics{analytics};
  std::vector<SceneLoad> loads;
  std::vector<std::string> links;
};

}  // namespace menus_test

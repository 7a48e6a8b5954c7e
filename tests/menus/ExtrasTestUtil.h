#pragma once
// Fixtures for the menu extras: scenes under tests/fixtures/menus (extras_*) in a
// build list, the trace read back as scene loads, opened links, ad calls, sounds
// and analytics events, and the shared static state put back after each test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "menus/MainMenu.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/AudioSource.h"
#include "tests/support/TestEngine.h"

namespace extras_test {

inline std::string Fixture(const std::string& file) { return "tests/fixtures/menus/" + file; }

class ExtrasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng->SetTraceSink([this](const nlohmann::ordered_json& j) {
      const std::string kind = j["kind"].get<std::string>();
      if (kind == "scene") loads.push_back(j["name"].get<std::string>());
      if (kind == "link")
        links.push_back(std::string(j["opened"].get<bool>() ? "opened " : "refused ") +
                        j["url"].get<std::string>());
      if (kind == "ads" && j.contains("call")) {
        std::string s = j["call"].get<std::string>();
        if (j.contains("placement")) s += " " + std::to_string(j["placement"].get<int>());
        adCalls.push_back(s);
      }
      if (kind == "analytics") events.push_back(j["event"].get<std::string>());
      if (kind == "audio") sounds.push_back(j["object"].get<std::string>());
    });
  }
  void TearDown() override {
    ironvale::MainMenu::mainmenufirst = true;
    engine::Time::SetTimeScale(1);
  }

  // Loads a scene (build-list name or file) now and runs its first frame (Start).
  void Open(const std::string& scene) {
    ASSERT_TRUE(eng->LoadSceneNow(scene)) << ::testing::PrintToString(eng.log().Errors());
    Frames(1);
    Forget();
  }
  // Drops what was recorded so far.
  void Forget() {
    loads.clear();
    links.clear();
    adCalls.clear();
    events.clear();
    sounds.clear();
    eng.log().Clear();
  }
  void Frames(int n, double dt = 0.1) { eng.Frames(n, dt); }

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
  T* On(const std::string& object) {
    engine::GameObject* go = Obj(object);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Clips played once on that object's own audio source.
  int OneShots(const std::string& object) {
    int n = 0;
    for (auto& e : On<engine::AudioSource>(object)->history()) n += e.mode == "once";
    return n;
  }

  testing_support::TestEngine eng;
  std::vector<std::string> loads;
  std::vector<std::string> links;
  std::vector<std::string> adCalls;
  std::vector<std::string> events;
  std::vector<std::string> sounds;  // objects that played or stopped a sound
};

}  // namespace extras_test

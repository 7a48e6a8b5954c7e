#pragma once
// Combat fixtures: scenes under tests/fixtures/combat, objects found by name
// whether active or not, kills counted through the objectives tracker, and the
// shared static state put back after each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/AS_BulletHiter.h"
#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "state/GlobalScripts.h"
#include "tests/support/TestEngine.h"

namespace combat_test {

inline engine::EngineConfig CombatContent() { return testing_support::FixtureContent("combat"); }

class CombatTest : public ::testing::Test {
 protected:
  explicit CombatTest(engine::EngineConfig config = CombatContent()) : te(std::move(config)) {}
  void TearDown() override {
    ironvale::GlobalScripts::CurrLevelIndex = 0;
    ironvale::AS_BulletHiter::chek = true;
  }
  // Loads a fixture scene and runs its first frame (Awake, Start).
  void Load(const std::string& file) {
    ASSERT_TRUE(te->LoadSceneNow(file)) << ::testing::PrintToString(te.log().Errors());
    te.Frames(1);
  }
  // Starts the scene's tracker; kills are then what it has counted down.
  void StartTracker() {
    tracker = ironvale::ObjectiveHandler::instance.get();
    ASSERT_NE(tracker, nullptr);
    tracker->InitObjeiveMech();
    enemiesAtStart = tracker->Enemies;
  }
  int Kills() const { return enemiesAtStart - tracker->Enemies; }

  // Every live object of that name in the active scene (copies included).
  std::vector<engine::GameObject*> AllNamed(const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (auto& go : te->activeScene().objects())
      if (go->name() == name && !go->destroyPending()) out.push_back(go.get());
    return out;
  }
  engine::GameObject* Obj(const std::string& name) {
    std::vector<engine::GameObject*> all = AllNamed(name);
    EXPECT_FALSE(all.empty()) << "no object " << name;
    return all.empty() ? nullptr : all.front();
  }
  bool Gone(const std::string& name) { return AllNamed(name).empty(); }

  testing_support::TestEngine te;
  ironvale::ObjectiveHandler* tracker = nullptr;
  int enemiesAtStart = 0;
};

// The trigger-volume scene: zones far apart, the player and a crate parked away
// from them; moving a collider in or out and running a few physics steps
// delivers the enter and leave events.
class TriggerTest : public CombatTest {
 protected:
  void SetUp() override {
    Load("triggers.json");
    StartTracker();
  }
  void MoveTo(const std::string& name, const engine::Vector3& at) {
    Obj(name)->transform()->SetPosition(at);
    te.Frames(3, 0.02);
  }
  // Lines exactly equal to text.
  int Lines(const std::string& text) { return te.log().Count(text); }
  const engine::Vector3 attackZone{0, 0, 0}, exitZone{20, 0, 0}, edgeZone{40, 0, 0};
  const engine::Vector3 away{100, 0, 0};
};

}  // namespace combat_test

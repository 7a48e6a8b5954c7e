#pragma once
// Level-play fixtures: scene files under tests/fixtures/level, objects found by
// name whether active or not, and the shared static state put back after each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/AS_BulletHiter.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "state/GlobalScripts.h"
#include "tests/support/TestEngine.h"

namespace level_test {

inline engine::EngineConfig LevelContent() { return testing_support::FixtureContent("level"); }

// Every object of that name in the active scene (templates and copies alike).
inline std::vector<engine::GameObject*> AllNamed(testing_support::TestEngine& te,
                                                 const std::string& name) {
  std::vector<engine::GameObject*> out;
  for (auto& go : te->activeScene().objects())
    if (go->name() == name && !go->destroyPending()) out.push_back(go.get());
  return out;
}

inline engine::GameObject* Named(testing_support::TestEngine& te, const std::string& name) {
  std::vector<engine::GameObject*> all = AllNamed(te, name);
  return all.empty() ? nullptr : all.front();
}

// Puts back the process-wide values the level components read and write.
class LevelTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ironvale::GlobalScripts::CurrLevelIndex = 0;
    ironvale::AS_BulletHiter::chek = true;
  }
  void Load(const std::string& file) {
    ASSERT_TRUE(te->LoadSceneNow(file)) << ::testing::PrintToString(te.log().Errors());
  }
  engine::GameObject* Obj(const std::string& name) {
    engine::GameObject* go = Named(te, name);
    EXPECT_NE(go, nullptr) << "no object " << name;
    return go;
  }
  testing_support::TestEngine te{LevelContent()};
};

}  // namespace level_test

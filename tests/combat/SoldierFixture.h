#pragma once
// Soldier and spawner fixtures: scenes under tests/fixtures/soldiers, objects by
// name, and every live copy of a template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "state/GlobalScripts.h"
#include "tests/support/TestEngine.h"

namespace soldier_test {

inline engine::EngineConfig SoldierContent() { return testing_support::FixtureContent("soldiers"); }

class SoldierTest : public ::testing::Test {
 protected:
  void TearDown() override { ironvale::GlobalScripts::CurrLevelIndex = 0; }
  void Load(const std::string& file) {
    ASSERT_TRUE(te->LoadSceneNow(file)) << ::testing::PrintToString(te.log().Errors());
  }
  engine::GameObject* Obj(const std::string& name) {
    engine::GameObject* go = te.Object(name);
    EXPECT_NE(go, nullptr) << "no object " << name;
    return go;
  }
  // Live objects of the scene with that name (copies of a template keep its name).
  std::vector<engine::GameObject*> AllNamed(const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (auto& go : te->activeScene().objects())
      if (go->name() == name && !go->destroyPending()) out.push_back(go.get());
    return out;
  }
  float Now() { return engine::Time::time(); }
  void ExpectNoErrors() {
    EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
  }
  testing_support::TestEngine te{SoldierContent()};
};

}  // namespace soldier_test

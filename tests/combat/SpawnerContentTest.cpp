// Every spawner the game's scenes place makes copies the size of their template:
// each scene file under scenes/ is searched for spawners, and each one found is
// run in its own scene until it has spawned, and its copies are measured against
// the template, drawn and colliding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "combat/EnemySpawner1.h"
#include "combat/Spawner.h"
#include "combat/Spawner1.h"
#include "level/LevelRigSwitch.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "state/GlobalScripts.h"
#include "tests/support/Extent.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

const std::set<std::string> kSpawnerTypes = {"Spawner", "Spawner1", "EnemySpawner1"};

int SpawnersIn(const nlohmann::json& node) {
  int n = 0;
  if (node.is_object()) {
    if (node.contains("type") && node["type"].is_string() &&
        kSpawnerTypes.count(node["type"].get<std::string>()))
      ++n;
    for (const auto& [key, value] : node.items()) n += SpawnersIn(value);
  } else if (node.is_array()) {
    for (const auto& value : node) n += SpawnersIn(value);
  }
  return n;
}

// A spawner made to spawn now and often; only its timing and limits change, not
// where or what it spawns.
std::vector<GameObject*> Hurry(GameObject* go) {
  std::vector<GameObject*> templates;
  if (auto* s = go->GetComponent<ironvale::Spawner>()) {
    s->timeSpawnMax = 1;
    s->enemyCount = 1000;
    templates.push_back(s->Objectman.get());
  }
  if (auto* s = go->GetComponent<ironvale::Spawner1>()) {
    s->timeSpawn = 0;
    s->enemyCount = 1000;
    templates.push_back(s->Objectman.get());
  }
  if (auto* s = go->GetComponent<ironvale::EnemySpawner1>()) {
    s->TimeSpawn = 0;
    s->MaxObject = 1000;
    s->PlayerEnter = false;
    for (const auto& t : s->Objectman) templates.push_back(t.get());
  }
  return templates;
}

TEST(SpawnerContent, EveryScenesSpawnersMakeCopiesTheSizeOfTheirTemplates) {
  int spawnersFound = 0, copiesMeasured = 0;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(testing_support::SourceContentDir() / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded() || !scene.contains("objects")) continue;
    const int inFile = SpawnersIn(scene["objects"]);
    if (inFile == 0) continue;
    spawnersFound += inFile;

    const std::string file = "scenes/" + entry.path().filename().string();
    SCOPED_TRACE(file);
    testing_support::TestEngine te;
    ASSERT_TRUE(te->LoadBuildList());
    ASSERT_TRUE(te->LoadSceneNow(file)) << ::testing::PrintToString(te.log().Errors());
    te.Frames(2);  // the scene's own set-up has run
    // A level scene switches its rigs by level; here every spawner comes into play.
    for (auto* rig : engine::FindObjectsOfType<ironvale::LevelRigSwitch>()) rig->SetEnabled(false);
    std::vector<GameObject*> spawners;
    for (GameObject* go : te->activeScene().AllObjectsInOrder())
      if (go->GetComponent<ironvale::Spawner>() || go->GetComponent<ironvale::Spawner1>() ||
          go->GetComponent<ironvale::EnemySpawner1>())
        spawners.push_back(go);
    EXPECT_EQ(static_cast<int>(spawners.size()), inFile);

    for (GameObject* spawner : spawners) {
      SCOPED_TRACE(spawner->name());
      const std::vector<GameObject*> templates = Hurry(spawner);
      ASSERT_FALSE(templates.empty());
      std::set<const GameObject*> before;
      for (auto& go : te->activeScene().objects()) before.insert(go.get());
      // The spawner and whatever holds it come into play.
      for (engine::Transform* t = spawner->transform(); t; t = t->parent())
        t->gameObject()->SetActive(true);

      int copies = 0;
      for (int f = 0; f < 600 && copies < 3; ++f) {
        engine::Time::SetTimeScale(1);  // past any freeze of the scene's own
        te.Frames(1);
        for (auto& go : te->activeScene().objects()) {
          if (before.count(go.get()) || go->destroyPending() || go->transform()->parent()) continue;
          before.insert(go.get());
          for (GameObject* original : templates) {
            if (!original || go->name() != original->name()) continue;
            SCOPED_TRACE("copy of " + original->name());
            const testing_support::Extent want = testing_support::ExtentOf(original);
            const testing_support::Extent got = testing_support::ExtentOf(go.get());
            EXPECT_EQ(got.hasMeshes, want.hasMeshes);
            EXPECT_EQ(got.hasColliders, want.hasColliders);
            EXPECT_TRUE(testing_support::SameSize(got.meshes, want.meshes, 1e-3f))
                << testing_support::Describe(got.meshes) << " drawn, the template "
                << testing_support::Describe(want.meshes);
            EXPECT_TRUE(testing_support::SameSize(got.colliders, want.colliders, 1e-3f))
                << testing_support::Describe(got.colliders) << " colliding, the template "
                << testing_support::Describe(want.colliders);
            ++copies;
            break;
          }
        }
      }
      EXPECT_GE(copies, 1) << "it never spawned";
      copiesMeasured += copies;
    }
    ironvale::GlobalScripts::CurrLevelIndex = 0;
  }
  // The plane mission's fighter and soldier spawners at least.
  EXPECT_GE(spawnersFound, 2);
  EXPECT_GE(copiesMeasured, spawnersFound);
}

}  // namespace

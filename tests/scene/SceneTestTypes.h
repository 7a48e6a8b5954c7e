#pragma once
// Component, record and enumeration types used only by the scene file tests.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Registry.h"

namespace scene_test {

// Lifecycle calls as "<object>.<Type>.<callback>", in the order they happened.
std::vector<std::string>& Events();

enum class ProbeKind { Secure = 0, Kill = 1, Rescue = 2 };

struct ProbeClip : engine::AssetRef {};

struct ProbeLink {
  bool DisableOnNext = false;
  engine::Ref<engine::GameObject> AObject;
};

struct ProbeGoal {
  ProbeKind type = ProbeKind::Secure;
  std::vector<ProbeLink> AsociatedObjects;
};

struct SceneMarker : engine::Component {
  int value = 0;
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void Log(const char* cb) { Events().push_back(name() + ".SceneMarker." + cb); }
};

struct SceneProbe : engine::Component {
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  engine::Vector3 offset;
  engine::Color tint;
  ProbeKind kind = ProbeKind::Secure;
  ProbeGoal goal;
  std::vector<ProbeGoal> goals;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Transform> anchor;
  engine::Ref<SceneMarker> marker;
  std::vector<engine::Ref<engine::GameObject>> list;
  engine::Ref<engine::GameObject> spawn;
  ProbeClip clip;
  int secret = 0;  // code-set
  int pokes = 0;

  std::string targetSeenInAwake;
  void Poke() { ++pokes; }
  void Awake() override {
    targetSeenInAwake = target ? target->name() : "none";
    Log("Awake");
  }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void Log(const char* cb) { Events().push_back(name() + ".SceneProbe." + cb); }
};

// Registers the types above once per process.
void RegisterSceneTestTypes();

}  // namespace scene_test

#include <filesystem>

#include "platform/Scene.h"

namespace scene_test {

// The object at a path of names from the scene's roots ("Root/A/A1"), or nullptr.
engine::GameObject* FindPath(const engine::Scene& scene, const std::string& path);

// A throw-away content folder for files written by a test.
class TempContent {
 public:
  TempContent();
  ~TempContent();
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;
  const std::filesystem::path& dir() const { return dir_; }
  // Writes `text` to dir()/rel and returns the full path.
  std::filesystem::path Write(const std::string& rel, const std::string& text) const;

 private:
  std::filesystem::path dir_;
};

// An engine configuration over the given content folder.
engine::EngineConfig ContentConfig(const std::filesystem::path& contentDir);
// tests/fixtures/scenes, a small content folder.
std::filesystem::path FixtureContent();

}  // namespace scene_test

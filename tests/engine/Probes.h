#pragma once
// Test components that write what happens to them into a shared journal.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Registry.h"

namespace probes {

std::vector<std::string>& Journal();
void Note(const std::string& s);

// Records every lifecycle callback as "<object>.<callback>".
struct Recorder : engine::Component {
  int value = 0;
  void Awake() override { Note(name() + ".Awake"); }
  void OnEnable() override { Note(name() + ".OnEnable"); }
  void Start() override { Note(name() + ".Start"); }
  void Update() override { Note(name() + ".Update"); }
  void FixedUpdate() override { Note(name() + ".FixedUpdate"); }
  void LateUpdate() override { Note(name() + ".LateUpdate"); }
  void OnGUI() override { Note(name() + ".OnGUI"); }
  void OnDisable() override { Note(name() + ".OnDisable"); }
  void OnDestroy() override { Note(name() + ".OnDestroy"); }
  void OnApplicationQuit() override { Note(name() + ".OnApplicationQuit"); }
  void Ping() { Note(name() + ".Ping"); }
  void Add(int n) { value += n; }
};

// Counts updates only.
struct Counter : engine::Component {
  int updates = 0;
  int pings = 0;
  void Update() override { ++updates; }
  void Ping() { ++pings; }
};

// A derived component type, for "derived types match" queries.
struct SpecialCounter : Counter {};

// Holds references of each kind, for instantiate and missing-reference tests.
struct Holder : engine::Component {
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Transform> where;
  engine::Ref<Counter> counter;
  std::vector<engine::Ref<engine::GameObject>> many;
  float speed = 1.5f;
  std::string label = "x";
  bool touchTargetInUpdate = false;
  void Update() override {
    if (touchTargetInUpdate) target->SetActive(true);  // throws when the target is gone
  }
};

// Never overrides a frame callback.
struct Quiet : engine::Component {};

void RegisterProbes();

}  // namespace probes

#pragma once
// The objective records a mission level is described with in the scene: a level
// is an ordered list of objectives, each naming the scene objects that belong to it.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Object.h"

namespace ironvale {

// Only Kill is counted by the tracker; Secure and Rescue advance through Progressed().
enum class ObjectiveTypes { Secure = 0, Kill = 1, Rescue = 2 };

struct AssociatedObject {
  bool DisableOnNext = false;  // switched off once the objective is left behind
  engine::Ref<engine::GameObject> AObject;
};

struct Objective {
  ObjectiveTypes type = ObjectiveTypes::Secure;
  std::vector<AssociatedObject> AsociatedObjects;
};

struct Level {
  std::vector<Objective> All;  // in play order
};

}  // namespace ironvale

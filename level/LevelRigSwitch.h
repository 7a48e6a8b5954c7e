#pragma once
// Picks the rig of a scene shared by several missions: the objects of
// InRangeObjects are on only in levels FirstLevel..LastLevel (global level index,
// both ends included) and the objects of OtherObjects only in the others. It
// switches once, when it wakes, so it goes first in the scene, before the rigs'
// own components start.
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class GameObject;
}

namespace ironvale {

class LevelRigSwitch : public engine::Component {
 public:
  int FirstLevel = 0;
  int LastLevel = -1;  // below FirstLevel: no level is in range
  std::vector<engine::Ref<engine::GameObject>> InRangeObjects;
  std::vector<engine::Ref<engine::GameObject>> OtherObjects;

  void Awake() override;

  bool InRange(int levelIndex) const;
  // Switches both lists for the given level.
  void Apply(int levelIndex);
};

}  // namespace ironvale

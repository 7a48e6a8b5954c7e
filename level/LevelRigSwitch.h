#pragma once
// Picks the rig of a scene shared by several missions: the objects of
// InRangeObjects are on only in levels FirstLevel..LastLevel (global level index,
// both ends included) and the objects of OtherObjects only in the others. It
// switches when it wakes, so it goes first in the scene, before the rigs' own
// components start. After that it keeps the side that is off switched off at the
// end of every frame's updates, together with HiddenInRange in the levels of the
// range: the shared play controller and dialogs switch their own controls back on
// (the first-person touch controls after Play or an ad), and in a plane level
// those must stay hidden. HiddenInRange is never switched on.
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
  // Off in the levels of the range, left as they are in the others.
  std::vector<engine::Ref<engine::GameObject>> HiddenInRange;

  void Awake() override;
  void LateUpdate() override;

  bool InRange(int levelIndex) const;
  // Switches both lists for the given level.
  void Apply(int levelIndex);

 private:
  bool applied_ = false;  // Apply has run: LateUpdate knows which side is off
  bool inRange_ = false;
};

}  // namespace ironvale

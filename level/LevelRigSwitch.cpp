#include "level/LevelRigSwitch.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "state/GlobalScripts.h"

namespace ironvale {

bool LevelRigSwitch::InRange(int levelIndex) const {
  return levelIndex >= FirstLevel && levelIndex <= LastLevel;
}

void LevelRigSwitch::Apply(int levelIndex) {
  const bool in = InRange(levelIndex);
  applied_ = true;
  inRange_ = in;
  // The side going off is switched first, so the rig coming on never sees the
  // other one (a second player, a second main camera) while it wakes.
  auto set = [this](std::vector<engine::Ref<engine::GameObject>>& list, bool active) {
    for (auto& go : list) {
      if (go)
        go->SetActive(active);
      else
        engine::log::Error(name() + ": LevelRigSwitch has an empty entry in its object lists");
    }
  };
  set(in ? OtherObjects : InRangeObjects, false);
  if (in) set(HiddenInRange, false);
  set(in ? InRangeObjects : OtherObjects, true);
}

void LevelRigSwitch::Awake() { Apply(GlobalScripts::CurrLevelIndex); }

void LevelRigSwitch::LateUpdate() {
  if (!applied_) return;
  // Empty entries were reported when the lists were applied.
  auto keepOff = [](std::vector<engine::Ref<engine::GameObject>>& list) {
    for (auto& go : list)
      if (go && go->activeSelf()) go->SetActive(false);
  };
  keepOff(inRange_ ? OtherObjects : InRangeObjects);
  if (inRange_) keepOff(HiddenInRange);
}

}  // namespace ironvale

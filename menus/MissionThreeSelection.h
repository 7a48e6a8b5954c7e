#pragma once
// The third mission's level selection screen: progress key "Tank3", level
// buttons store the global indices 20-29, and Back steps 3 build indices back.
#include "menus/LevelSelectionFamily.h"
#include "state/Keys.h"

namespace ironvale {

class MissionThreeSelection : public LevelSelectionFamily {
 public:
  MissionThreeSelection() : LevelSelectionFamily({keys::Tank3, "Open Truck1 Level: ", 3, 3}) {}
};

}  // namespace ironvale

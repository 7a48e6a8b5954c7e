#pragma once
// The third mission's level selection screen: progress key "Tank3", level
// buttons store the global indices 20-29, and Back steps 4 build indices back: from
// build index 6 to the mode selection at 2.
#include "menus/LevelSelectionFamily.h"
#include "state/Keys.h"

namespace ironvale {

class MissionThreeSelection : public LevelSelectionFamily {
 public:
  MissionThreeSelection() : LevelSelectionFamily({keys::Tank3, "Open Truck1 Level: ", 3, 4}) {}
};

}  // namespace ironvale

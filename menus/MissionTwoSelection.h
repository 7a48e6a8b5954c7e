#pragma once
// The second mission's level selection screen: progress key "Tank2", level
// buttons store the global indices 10-19, and Back steps 3 build indices back: from
// build index 5 to the mode selection at 2.
#include "menus/LevelSelectionFamily.h"
#include "state/Keys.h"

namespace ironvale {

class MissionTwoSelection : public LevelSelectionFamily {
 public:
  MissionTwoSelection() : LevelSelectionFamily({keys::Tank2, "Open Truck2 Level: ", 2, 3}) {}
};

}  // namespace ironvale

#pragma once
// The fourth mission's level selection screen: progress key "Tank4", level
// buttons store the global indices 30-39, and Back steps 5 build indices back: from
// build index 7 to the mode selection at 2.
#include "menus/LevelSelectionFamily.h"
#include "state/Keys.h"

namespace ironvale {

class MissionFourSelection : public LevelSelectionFamily {
 public:
  MissionFourSelection() : LevelSelectionFamily({keys::Tank4, "Open Truck1 Level: ", 4, 5}) {}
};

}  // namespace ironvale

#pragma once
// The sniper kit's player, guns and bullets arrive with the first-person combat
// work; the level's dialogs already switch the guns' crosshair drawing.
namespace engine::sniper {

struct Gun {
  // Whether guns draw their crosshair; shared by every gun.
  static inline bool showCrosshair = true;
};

}  // namespace engine::sniper

#pragma once
// Process-wide game state that outlives scene loads. Nothing resets these; each
// starts at its type's zero value and keeps the last written value until the
// process ends.
namespace engine {
class Registry;
}

namespace ironvale {

class GlobalScripts {
 public:
  enum class GameState { GameReady = 0, GamePlaying = 1 };

  // The global level index: 10 per mission, 0-based (see GlobalLevelIndex).
  // Read by the level timer, the objectives tracker and the level analytics events.
  static int CurrLevelIndex;

  // Kept with the shared state although nothing reads or writes them.
  static int mainmenu_checkbt;
  static GameState gameState;
  static float damage_player;
  static bool HeadShot;
  static bool isreset;
  static int DimndCount;
  static bool currIndex;
  static int countBottle;
  static bool playerPassed;
  static int Try;

  GlobalScripts() = delete;
};

// Level numbering shared by the selection screens and the level scene.
inline constexpr int kLevelsPerMission = 10;
// Free Battle plays the index of the second mission's first level.
inline constexpr int kFreeBattleLevelIndex = 10;
// Level (1-10) of mission (1-4) as the global level index.
constexpr int GlobalLevelIndex(int mission, int level) {
  return kLevelsPerMission * (mission - 1) + (level - 1);
}

// Static fields of GlobalScripts and MainMenu, by "Type.field".
void RegisterStateTypes(engine::Registry& r);

}  // namespace ironvale

#pragma once
// Where the first-person framework reaches into the game that uses it. The
// framework knows nothing of the game's classes: the game fills these slots when
// it registers its types. An empty slot means "no game behind it": the framework
// then skips the call (no enemies remain, no dialog, no score).
#include <functional>

namespace engine::fps {

struct GameHooks {
  // Opens the level's failure dialog.
  static inline std::function<void()> failLevel;
  // Kills the level's current objective still needs (0 when there is no tracker).
  static inline std::function<int()> remainingEnemies;
  // Reports one kill to the level's objectives.
  static inline std::function<void()> reportKill;
  // Adds points to the level's points mode.
  static inline std::function<void(int)> addPoints;

  static void FailLevel() {
    if (failLevel) failLevel();
  }
  static int RemainingEnemies() { return remainingEnemies ? remainingEnemies() : 0; }
  static void ReportKill() {
    if (reportKill) reportKill();
  }
  static void AddPoints(int points) {
    if (addPoints) addPoints(points);
  }
};

}  // namespace engine::fps

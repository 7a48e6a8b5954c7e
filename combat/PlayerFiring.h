#pragma once
// A scripted shooting sequence: the shooter fires four shots one second apart,
// each spawning a bullet at its muzzle point, hiding one bottle and showing one
// hit mark; the frame after the fourth shot the scene with build index 7 loads.
// Timeline from start (scaled time): 1 s shooter animates; 2 s shot 1; 3 s shot 2
// and the player animates; 4 s shot 3; 5 s shot 4.
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace ironvale {

class PlayerFiring : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> spawnPoint;  // muzzle points, one per shot
  engine::Ref<engine::GameObject> bulletObject;             // bullet template
  std::vector<engine::Ref<engine::GameObject>> bottles;     // hidden by shots 1-4
  engine::Ref<engine::GameObject> Player;                   // animates 3 s after start
  std::vector<engine::Ref<engine::GameObject>> Hitmark;     // entries 1-4 shown by shots 1-4
  int count = 0;                                            // shots fired
  engine::Ref<engine::GameObject> shooter;                  // animates the shooting

  static constexpr int kShots = 4;
  static constexpr int kNextScene = 7;

  void Start() override;
  void Update() override;

  void shootPlayer();
  void Firing();
  void MovePlayer();
};

}  // namespace ironvale

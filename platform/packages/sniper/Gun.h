#pragma once
// A gun of the kit. Shots are at least fireRate seconds apart (scaled time); a
// bolt-action gun also has to re-chamber for boltTime seconds after every shot,
// and reports each of its shots through onBoltActionShot. A shot is a bullet cast
// from the aiming camera's centre along its forward axis. The gun's scope has a
// list of magnification levels; the scope itself is one flag shared by all guns.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/media/Assets.h"

namespace engine::sniper {

enum class GunFireMode { BoltAction = 0, SemiAutomatic = 1 };

class Gun : public Component {
 public:
  // Whether guns draw their crosshair; shared by every gun.
  static inline bool showCrosshair = true;
  // Whether the scope is on; shared by every gun (the gun handler toggles it).
  static inline bool scopeOn = false;
  // Set while the level's HUD draws the scope's view itself (under its on-screen
  // controls); the guns then draw no scope of their own.
  static inline bool hudDrawsScope = false;
  // Called once for every bolt-action shot, before its bullet flies.
  static inline std::function<void()> onBoltActionShot;

  GunFireMode fireMode = GunFireMode::BoltAction;
  float fireRate = 0.2f;  // least seconds between two shots
  float boltTime = 1.0f;  // bolt-action: re-chamber seconds after each shot
  int damage = 10;
  float range = 500.0f;
  std::vector<float> magnificationLevels{2.0f, 4.0f, 8.0f};
  int magnificationIndex = 0;    // current level in magnificationLevels
  AudioClip shotSound;           // played on the gun's own sound source, if it has one
  Ref<GameObject> bulletPrefab;  // optional; a bare bullet otherwise

  // Whether the gun's rules let it shoot now (active, game running, fire rate, chamber).
  bool CanFire() const;
  // Shoots when CanFire; true when a shot went off.
  bool Fire();
  // One level up (step > 0) or down (step < 0), whatever the step's size; false
  // at either end of the list, for step 0 and while the gun is inactive.
  bool StepMagnification(int step);
  // The current magnification (1 without levels).
  float magnification() const;
  int shotsFired() const { return shots_; }

  void OnGUI() override;

 private:
  Transform* Aim() const;
  double lastShot_ = -1e9;
  double chamberedAt_ = -1e9;  // bolt-action: ready again from this time
  int shots_ = 0;
};

}  // namespace engine::sniper

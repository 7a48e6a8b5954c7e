#pragma once
// One of the player's weapons: a magazine (bulletsLeft) fed from reserve ammo,
// a fire rate, reloading, and a ray from the main camera that delivers damage to
// whatever it hits (message "ApplyDamage" to the object and its ancestors, after
// the hit step of a sniper-kit hit receiver on it, if any). Fires
// while the fire button is held (semi-automatic: once per press); the button is
// read through the virtual input, so an on-screen VirtualButton of that name fires
// too. With nothing left to shoot while the level still wants kills, it asks for
// the failure dialog.
#include <string>

#include "platform/Component.h"
#include "platform/media/Assets.h"

namespace engine::fps {

class WeaponBehavior : public Component {
 public:
  bool haveWeapon = true;  // the player carries it
  int bulletsPerClip = 30;
  int bulletsLeft = 30;  // in the magazine
  int ammo = 90;         // in reserve
  int maxAmmo = 300;
  float fireRate = 0.1f;  // seconds between shots
  bool semiAuto = false;  // one shot per press
  float damage = 25.0f;
  float range = 200.0f;
  float reloadTime = 1.5f;  // seconds of game time
  bool autoReload = true;   // reload when the magazine runs dry
  float failDelay = 0.1f;   // seconds from an ammunition-out frame to the failure dialog
  std::string fireButton = "Fire1";
  std::string reloadButton = "Reload";  // and the R key
  AudioClip fireSound;
  AudioClip reloadSound;

  // Set by code.
  bool reloading = false;
  int shotsFired = 0;

  void Update() override;
  void OnDisable() override;

  // One shot now when the weapon is ready; false when it is not (empty, reloading,
  // between shots).
  bool Fire();
  // Starts a reload when the magazine is not full and reserve ammo is left.
  void Reload();
  // Full magazine and full reserve.
  void FillAmmo();
  bool outOfAmmo() const { return bulletsLeft <= 0 && ammo <= 0; }

 private:
  void FinishReload(int token);
  void FailLevel();
  void PlaySound(const AudioClip& clip);
  double nextShot_ = 0;
  int reloadToken_ = 0;  // a reload cut short by putting the weapon away is void
};

}  // namespace engine::fps

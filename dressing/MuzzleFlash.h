#pragma once
// The flash at the muzzle: for `duration` real seconds after each of the weapon's
// shots the object's renderers (an additive, glowing star of quads) and its
// point light are on, then off again. Each shot turns the star about the barrel
// by an angle hashed from the shot count, so no two flashes look the same and
// the game's random numbers are left alone. Its lights are made point lights.
#include "platform/Component.h"
#include "platform/Object.h"

namespace ironvale {

class MuzzleFlash : public engine::Component {
 public:
  engine::Ref<engine::GameObject> weapon;  // carries the WeaponBehavior or Gun
  float duration = 0.05f;                  // real seconds a flash is shown
  bool hideWhenScoped = true;              // the star only; the light still shows

  // Set by code: seconds of the current flash left (0: dark).
  float remaining = 0.0f;

  void Awake() override;
  void LateUpdate() override;

  bool shown() const { return shown_; }

 private:
  void Show(bool renderers, bool light);
  int lastShots_ = -1;
  bool shown_ = true;
  float roll_ = 0.0f;
};

}  // namespace ironvale

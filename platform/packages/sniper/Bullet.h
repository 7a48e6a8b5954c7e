#pragma once
// One shot of the kit: a ray from the bullet's place along its forward axis. On a
// hit whose object carries a hit receiver it spawns the receiver's hit effect at
// the hit point, runs the receiver's hit step, then sends "ApplyDamage" with the
// damage to the hit object and its ancestors. Anything else it hits (a wall, the
// ground) just stops it.
#include "platform/Component.h"
#include "platform/physics/Physics.h"

namespace engine::sniper {

class Bullet : public Component {
 public:
  int damage = 10;
  float range = 500.0f;

  // Casts the ray now. True when it hit a collider; `hit` then describes it.
  bool Shoot(RaycastHit* hitOut = nullptr);
};

}  // namespace engine::sniper

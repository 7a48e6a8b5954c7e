#pragma once
// Receivers on a character's body and head: a hit plays a body sound and damages
// the character damage manager on RootObject by the bullet's damage times
// DamageMultiplier, then counts like any receiver. When that manager is on the hit
// object or one of its ancestors the bullet's own "ApplyDamage" message already
// brings it the plain damage, so only the difference is applied here: either way
// the character loses damage x multiplier once.
#include "combat/AS_BulletHiter.h"

namespace ironvale {

class AS_BodyHiter : public AS_BulletHiter {
 public:
  float DamageMultiplier = 1.0f;

  void OnHit(const engine::RaycastHit& hit, engine::sniper::Bullet* bullet) override;
};

// A head shot: the same, with a larger multiplier.
class AS_HeadHiter : public AS_BodyHiter {
 public:
  AS_HeadHiter() { DamageMultiplier = 3.0f; }
};

}  // namespace ironvale

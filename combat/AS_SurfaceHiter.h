#pragma once
// Receiver for plain surfaces (walls, props, appliances): a hit plays a surface
// sound, then counts like any receiver.
#include "combat/AS_BulletHiter.h"

namespace ironvale {

class AS_SurfaceHiter : public AS_BulletHiter {
 public:
  void OnHit(const engine::RaycastHit& hit, engine::sniper::Bullet* bullet) override;
};

}  // namespace ironvale

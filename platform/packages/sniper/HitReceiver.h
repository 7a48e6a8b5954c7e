#pragma once
// What a bullet of the kit talks to on the object it hits: the hit effect the
// bullet spawns at the hit point, and the receiver's own hit step. A bullet sends
// its damage only to objects that carry a receiver.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace engine {
struct RaycastHit;
}

namespace engine::sniper {

class Bullet;

class HitReceiver : public Component {
 public:
  Ref<GameObject> ParticleHit;  // effect template spawned at the hit point; optional

  // Runs before the bullet sends its damage.
  virtual void OnHit(const RaycastHit& /*hit*/, Bullet* /*bullet*/) {}
};

}  // namespace engine::sniper

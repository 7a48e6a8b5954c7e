/*
 * Resolves a whole shot inside one call: the ray, the hit effect, the receiver's hit step and the
 * damage message run in that order.
 */
#include "platform/packages/sniper/Bullet.h"

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/packages/sniper/HitReceiver.h"

namespace engine::sniper {

bool Bullet::Shoot(RaycastHit* hitOut) {
  RaycastHit hit;
  Transform* t = transform();
  if (!Physics::Raycast(t->position(), t->forward(), range, hit)) return false;
  // Copied out before the receiver lookup, so the caller gets the hit even for a plain wall.
  if (hitOut) *hitOut = hit;
  // Held as a Ref so that it can be tested again after OnHit.
  Ref<GameObject> target(hit.collider->gameObject());
  HitReceiver* receiver = target->GetComponent<HitReceiver>();
  if (!receiver) return true;
  if (receiver->ParticleHit)
    engine::Instantiate(receiver->ParticleHit.get(), hit.point,
                        Quaternion::LookRotation(hit.normal));
  receiver->OnHit(hit, this);
  // The hit step may have removed the target; a removed object takes no damage.
  if (target && !target->destroyPending())
    SendMessageUpwards(*target, "ApplyDamage", OpArg{static_cast<float>(damage)});
  return true;
}

}  // namespace engine::sniper

/*
 * Plays the surface sound before the base call, so uncounted hits are heard too.
 */
#include "combat/AS_SurfaceHiter.h"

#include "platform/physics/Physics.h"

namespace ironvale {

void AS_SurfaceHiter::OnHit(const engine::RaycastHit& hit, engine::sniper::Bullet* bullet) {
  AddAudio(hit.point);
  AS_BulletHiter::OnHit(hit, bullet);
}

}  // namespace ironvale

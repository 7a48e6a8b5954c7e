/*
 * Schedules its object's destruction on waking; the delay is read once.
 */
#include "combat/SU_Explosion.h"

#include "platform/Engine.h"

namespace ironvale {

void SU_Explosion::Awake() { engine::Destroy(gameObject(), destroyAfterSeconds); }

}  // namespace ironvale

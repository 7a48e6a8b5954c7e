/*
 * Registers the bullet-hit receivers as a type hierarchy. Each registration names its C++ base,
 * and a Reflect function lists only what that class adds itself.
 */
#include "combat/HitReceiverTypes.h"

#include "combat/AS_BodyHiter.h"
#include "combat/AS_BulletHiter.h"
#include "combat/AS_SurfaceHiter.h"
#include "platform/Registry.h"

namespace ironvale {

namespace {

// ParticleHit is left out because it belongs to the kit's receiver, the base named at
// registration.
void ReflectHiter(engine::TypeBuilder<AS_BulletHiter>& t) {
  t.Field("RootObject", &AS_BulletHiter::RootObject)
      .Field("DecayFX", &AS_BulletHiter::DecayFX)
      .Field("DecayDuration", &AS_BulletHiter::DecayDuration)
      .Field("Sounds", &AS_BulletHiter::Sounds)
      .Field("Sounds1", &AS_BulletHiter::Sounds1)
      .Op("Setcheck", &AS_BulletHiter::Setcheck)
      .Op("check", &AS_BulletHiter::check);
}

void ReflectBody(engine::TypeBuilder<AS_BodyHiter>& t) {
  t.Field("DamageMultiplier", &AS_BodyHiter::DamageMultiplier);
}

}  // namespace

// The latch AS_BulletHiter.chek is registered with the objectives tracker's types.
void RegisterHitReceiverTypes(engine::Registry& r) {
  // Order runs from base to derived, so AS_BulletHiter and AS_BodyHiter are registered before the
  // types that name them as base.
  r.Component<AS_BulletHiter, engine::sniper::HitReceiver>("AS_BulletHiter", ReflectHiter);
  r.Component<AS_SurfaceHiter, AS_BulletHiter>("AS_SurfaceHiter");
  r.Component<AS_BodyHiter, AS_BulletHiter>("AS_BodyHiter", ReflectBody);
  // AS_HeadHiter adds no member, only a constructor default of 3 for DamageMultiplier, so it has
  // no Reflect function.
  r.Component<AS_HeadHiter, AS_BodyHiter>("AS_HeadHiter");
}

}  // namespace ironvale

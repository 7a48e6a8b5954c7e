#include "combat/CombatTypes.h"

#include "combat/BreakableObject1.h"
#include "platform/Registry.h"
#include "platform/media/ParticleSystem.h"

namespace ironvale {

namespace {

void ReflectBreakableObject1(engine::TypeBuilder<BreakableObject1>& t) {
  t.Field("hitPoints", &BreakableObject1::hitPoints)
      .Field("breakParticles", &BreakableObject1::breakParticles)
      .Field("Replacements", &BreakableObject1::Replacements)
      .Field("broken", &BreakableObject1::broken)
      .Field("myTransform", &BreakableObject1::myTransform, engine::kCodeSet)
      .Op("ApplyDamage", &BreakableObject1::ApplyDamage)
      .Op("DetectBroken", &BreakableObject1::DetectBroken);
}

}  // namespace

void RegisterCombatTypes(engine::Registry& r) {
  r.Component<BreakableObject1>("BreakableObject1", &ReflectBreakableObject1);
}

}  // namespace ironvale

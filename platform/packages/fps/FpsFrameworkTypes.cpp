#include "platform/packages/fps/FpsFrameworkTypes.h"

#include "platform/Registry.h"
#include "platform/media/ParticleSystem.h"
#include "platform/packages/fps/BreakableObject.h"

namespace engine {

namespace {
using namespace engine::fps;

void ReflectBreakable(TypeBuilder<BreakableObject>& t) {
  t.Field("hitPoints", &BreakableObject::hitPoints)
      .Field("brokenObject", &BreakableObject::brokenObject)
      .Field("intactObject", &BreakableObject::intactObject)
      .Field("breakParticles", &BreakableObject::breakParticles)
      .Field("particleBurst", &BreakableObject::particleBurst)
      .Field("breakSound", &BreakableObject::breakSound)
      .Field("broken", &BreakableObject::broken, kCodeSet)
      .Op("ApplyDamage", &BreakableObject::ApplyDamage);
}
}  // namespace

void RegisterFpsFrameworkTypes(engine::Registry& r) {
  r.Component<BreakableObject>("BreakableObject", ReflectBreakable);
}

}  // namespace engine

#pragma once
// A prop that breaks after enough damage (a household appliance, a crate). Each
// hit lowers its hit points; the first time they reach 0 or less it shows its
// break effect, stops catching shots and scores once through the game's hook.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/media/Assets.h"

namespace engine {
class ParticleSystem;
}

namespace engine::fps {

class BreakableObject : public Component {
 public:
  static constexpr int kBreakPoints = 500;

  float hitPoints = 100.0f;
  Ref<GameObject> brokenObject;        // optional: shown when it breaks (debris)
  Ref<GameObject> intactObject;        // optional: hidden when it breaks (the whole model)
  Ref<ParticleSystem> breakParticles;  // optional: one burst when it breaks
  int particleBurst = 20;
  AudioClip breakSound;  // played on the object's own audio source, if it has one
  bool broken = false;   // set by code

  void ApplyDamage(float damage);

 private:
  void Break();
};

}  // namespace engine::fps

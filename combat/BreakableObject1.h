#pragma once
// A breakable target (bottle, glass). Bullets deliver damage as the message
// "ApplyDamage"; when the hit points run out it shatters (particle burst, sound,
// hidden mesh, colliders off), reports one kill to the objectives tracker and
// swaps itself for its shattered replacement.
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace ironvale {

class BreakableObject1 : public engine::Component {
 public:
  float hitPoints = 10.0f;
  engine::Ref<engine::ParticleSystem> breakParticles;
  // Entry 0 is the shattered replacement; entries 0-2 are removed together
  // once the burst has finished.
  std::vector<engine::Ref<engine::GameObject>> Replacements;
  // While true, damage cannot break the target. Placed targets must store false
  // to be breakable: the default is true.
  bool broken = true;
  engine::Ref<engine::GameObject> myTransform;  // the object hidden, shattered and removed

  void Start() override;

  void ApplyDamage(float damage);
  engine::Routine DetectBroken();

 private:
  engine::GameObject& Target();
  void SpawnReplacement();
  // False (after one error line) when there are not three entries to remove.
  bool RemoveReplacements();
};

}  // namespace ironvale

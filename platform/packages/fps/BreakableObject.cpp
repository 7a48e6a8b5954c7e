/*
 * Counts damage down and, on the hit that uses up the hit points, swaps the prop to its broken
 * state and scores.
 */
#include "platform/packages/fps/BreakableObject.h"

#include "platform/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ParticleSystem.h"
#include "platform/packages/fps/FpsHooks.h"
#include "platform/physics/Physics.h"

namespace engine::fps {

void BreakableObject::ApplyDamage(float damage) {
  // Later hits still lower the points, but broken lets Break run just once: two hits of 60 on 100
  // leave 40, then -20 and a break; a third leaves -80 and does nothing more.
  hitPoints -= damage;
  if (hitPoints <= 0.0f && !broken) Break();
}

void BreakableObject::Break() {
  broken = true;
  // Colliders first, so debris shown below keeps its own.
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
  if (intactObject) intactObject->SetActive(false);
  if (brokenObject) brokenObject->SetActive(true);
  if (breakParticles) breakParticles->Emit(particleBurst);
  if (!breakSound.empty())
    if (AudioSource* source = GetComponent<AudioSource>()) source->PlayOneShot(breakSound);
  GameHooks::AddPoints(kBreakPoints);
}

}  // namespace engine::fps

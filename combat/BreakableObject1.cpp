#include "combat/BreakableObject1.h"

#include <cmath>
#include <string>

#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/AudioSource.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/Physics.h"

namespace ironvale {

namespace {

// Prefab templates live in the engine's hidden template store, which runs nothing.
bool IsTemplate(const engine::GameObject& go) { return go.scene() && !go.scene()->live(); }

void SwitchOff(engine::GameObject& go) {
  if (auto* mesh = go.GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
  if (auto* box = go.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

}  // namespace

void BreakableObject1::Start() { myTransform = gameObject(); }

// Damage can arrive before the first Start (same frame as the spawn); the target
// is the own object then too.
engine::GameObject& BreakableObject1::Target() {
  if (!myTransform) myTransform = gameObject();
  return *myTransform;
}

void BreakableObject1::ApplyDamage(float damage) {
  hitPoints -= damage;
  if (hitPoints > 0.0f || broken) return;

  if (breakParticles) {
    // A burst of one second's worth of the emitter's rate, halves to even.
    const float rate = breakParticles->emission.rateOverTime;
    breakParticles->Emit(static_cast<int>(std::nearbyint(rate)));
  }
  if (auto* sound = GetComponent<engine::AudioSource>()) {
    const float scale = engine::Time::timeScale();
    sound->pitch = engine::Random::Range(0.95f * scale, scale);
    sound->Play();
  }
  SwitchOff(Target());
  broken = true;
  if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);

  if (ObjectiveHandler::instance)
    ObjectiveHandler::instance->EnemyKilled();
  else
    engine::Debug::LogError(name() +
                            ": BreakableObject1 found no objectives tracker to report the kill to");
  StartCoroutine(DetectBroken(), "DetectBroken");
}

void BreakableObject1::SpawnReplacement() {
  engine::GameObject* shattered = Replacements.front().get();
  if (!shattered) {
    engine::Debug::LogError(name() + ": BreakableObject1's Replacements[0] is missing");
    return;
  }
  engine::Transform* t = Target().transform();
  engine::GameObject* copy = engine::Instantiate(shattered, t->position(), t->rotation());
  copy->transform()->SetLocalScale(t->localScale());
}

bool BreakableObject1::RemoveReplacements() {
  if (Replacements.size() < 3) {
    engine::Debug::LogError(name() + ": BreakableObject1 needs three Replacements to remove, has " +
                            std::to_string(Replacements.size()));
    return false;
  }
  for (size_t i = 0; i < 3; ++i) {
    engine::GameObject* go = Replacements[i].get();
    // A prefab template is shared by every target that names it: removing it
    // would leave the other targets nothing to spawn.
    if (go && !IsTemplate(*go)) engine::Destroy(go);
  }
  return true;
}

engine::Routine BreakableObject1::DetectBroken() {
  // The removal in the middle of the loop takes effect at the end of the frame,
  // so the loop's first step runs once more (a second replacement at the same
  // pose) before the routine ends with its object.
  while (true) {
    if (broken) {
      if (!Replacements.empty()) SpawnReplacement();
      if (breakParticles && !breakParticles->IsAlive()) {
        RemoveReplacements();
        co_return;
      }
    }
    co_await engine::WaitForSeconds(0.1f);
    engine::Destroy(&Target());
  }
}

}  // namespace ironvale

#include "dressing/ImpactEffects.h"

#include "dressing/WeaponShots.h"
#include "platform/Engine.h"
#include "platform/media/Camera.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/ParticleSystem.h"
#include "platform/packages/fps/BreakableObject.h"
#include "platform/packages/sniper/HitReceiver.h"
#include "platform/physics/Physics.h"

namespace ironvale {

void ImpactEffects::Awake() { lastShots_ = WeaponShotsFired(weapon.get()); }

void ImpactEffects::Burst(const char* name, engine::Vector3 at, engine::Vector3 along, int count,
                          bool pieces, engine::Color color, float size, float speed, float gravity,
                          float life, float cone, bool additive) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetPositionAndRotation(at, engine::Quaternion::LookRotation(along));
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->Stop();
  ps->loop = false;
  ps->playOnAwake = false;
  ps->emission.enabled = false;
  ps->startLifetime = life;
  ps->startSize = size;
  ps->startSpeed = speed;
  ps->startColor = color;
  ps->gravityModifier = gravity;
  ps->coneAngle = cone;
  ps->renderMode = pieces ? engine::ParticleRenderMode::Box : engine::ParticleRenderMode::Billboard;
  ps->additive = additive;
  ps->Emit(count);
  engine::Destroy(go, life + 0.1f);
}

void ImpactEffects::LateUpdate() {
  // Appliances that broke since the last frame throw pieces of their colour.
  bool broke = false;
  for (engine::fps::BreakableObject* b :
       engine::FindObjectsOfType<engine::fps::BreakableObject>()) {
    bool known = false;
    for (auto& w : watched_) known |= w.get() == b;
    if (!known) {
      watched_.emplace_back(b);
      wasBroken_.push_back(b->broken);
    }
  }
  for (size_t i = 0; i < watched_.size(); ++i) {
    engine::fps::BreakableObject* b = watched_[i].get();
    if (!b || wasBroken_[i] || !b->broken) continue;
    wasBroken_[i] = 1;
    broke = true;
    ++breaks;
    engine::Color color(0.6f, 0.6f, 0.6f, 1.0f);
    if (auto* r = b->GetComponent<engine::MeshRenderer>()) color = r->color;
    engine::Transform* t = b->transform();
    Burst("Break Pieces", t->position(), engine::Vector3::up(), pieceCount, true, color,
          0.08f * std::fmax(0.5f, t->lossyScale().y), 3.5f, 1.0f, 1.4f, 70.0f, false);
  }

  const int shots = WeaponShotsFired(weapon.get());
  const bool fired = shots > lastShots_ && lastShots_ >= 0;
  lastShots_ = shots;
  // A shot that broke something shows the pieces; the ray now goes through it.
  if (!fired || broke) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Transform* aim = cam->transform();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(aim->position(), aim->forward(), range, hit)) return;
  engine::GameObject* target = hit.collider->gameObject();
  if (auto* receiver = target->GetComponent<engine::sniper::HitReceiver>())
    if (receiver->ParticleHit) return;
  ++impacts;
  // Soft ground is what has no surface of its own to show: the terrain, bare colliders.
  const bool hard = target->GetComponent<engine::MeshRenderer>() != nullptr;
  if (hard)
    Burst("Impact Sparks", hit.point, hit.normal, sparkCount, false, sparkColor, 0.06f, 4.0f, 1.0f,
          0.3f, 35.0f, true);
  else
    Burst("Impact Dust", hit.point, hit.normal, dustCount, false, dustColor, 0.2f, 1.2f, -0.05f,
          0.6f, 40.0f, false);
}

}  // namespace ironvale

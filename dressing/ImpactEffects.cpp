#include "dressing/ImpactEffects.h"

#include <algorithm>
#include <cmath>

#include "dressing/WeaponShots.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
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

namespace {

engine::Color Mix(engine::Color a, engine::Color b, float t, float alpha) {
  return engine::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, alpha);
}

// Bursts far down the range grow so that they still read as more than a pixel or
// two; up close they keep their own size.
float ReadableScale(engine::Vector3 at) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return 1.0f;
  const float d = (at - cam->transform()->position()).magnitude();
  return std::clamp(d / 7.0f, 1.0f, 6.0f);
}

}  // namespace

void ImpactEffects::Watch(engine::fps::BreakableObject* b) {
  auto [it, added] = watchIndex_.try_emplace(b, watched_.size());
  if (!added) {
    if (watched_[it->second].get() == b) return;
    it->second = watched_.size();
  }
  watched_.emplace_back(b);
  wasBroken_.push_back(b->broken);
}

void ImpactEffects::LateUpdate() {
  // Appliances that broke since the last frame throw pieces of their colour, with
  // a few lighter chips, a spit of sparks and a puff of dust among them.
  // Props are shown and hidden as levels set up, so the scene is looked over every
  // frame, in place, in the order engine::FindObjectsOfType lists them. A prop
  // being destroyed this frame may be taken in too: it is gone before it could
  // break, and when it is new here its break, if any, is already known, so it
  // never shows.
  bool broke = false;
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) {
    for (auto& go : e->activeScene().objects()) {
      if (!go->activeInHierarchy() || go->destroyPending()) continue;
      for (auto& c : go->components())
        if (auto* b = engine::ComponentCast<engine::fps::BreakableObject>(c.get())) Watch(b);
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
    const engine::Vector3 at = t->position();
    const float k = ReadableScale(at);
    const float size = 0.12f * std::fmax(0.6f, t->lossyScale().y) * k;
    const engine::Vector3 up = engine::Vector3::up();
    Burst("Break Pieces", at, up, pieceCount, true, color, size, 5.0f, 1.0f, 1.5f, 75.0f, false);
    // Pale chips show the break on a dark appliance; dark ones on a white one.
    const float lum = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    const engine::Color chips =
        Mix(color, lum < 0.5f ? engine::Color::white() : engine::Color(0.15f, 0.15f, 0.16f, 1),
            0.55f, 1.0f);
    Burst("Break Chips", at, up, pieceCount / 2, true, chips, size * 0.6f, 6.0f, 1.2f, 1.1f, 85.0f,
          false);
    Burst("Break Sparks", at, up, sparkCount, false, sparkColor, 0.12f * k, 7.0f, 1.0f, 0.35f,
          80.0f, true);
    Burst("Break Dust", at, up, dustCount, false, engine::Color(0.78f, 0.76f, 0.72f, 0.55f),
          0.55f * k, 1.1f, -0.06f, 0.9f, 70.0f, false);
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
  const float k = ReadableScale(hit.point);
  // Soft ground is what has no surface of its own to show: the terrain, bare colliders.
  auto* surface = target->GetComponent<engine::MeshRenderer>();
  if (surface) {
    // A white-hot flash at the point, fast sparks that fall, slower embers and a
    // wisp of the surface's own colour.
    Burst("Impact Flash", hit.point + hit.normal * 0.02f, hit.normal, 1, false,
          engine::Color(1.0f, 0.9f, 0.7f, 1.0f), 0.45f * k, 0.0f, 0.0f, 0.07f, 0.0f, true);
    Burst("Impact Sparks", hit.point, hit.normal, sparkCount, false, sparkColor, 0.1f * k, 6.0f,
          1.2f, 0.3f, 45.0f, true);
    Burst("Impact Embers", hit.point, hit.normal, sparkCount / 2, false,
          Mix(sparkColor, engine::Color(1.0f, 0.45f, 0.1f, 1), 0.5f, 1.0f), 0.12f * k, 2.5f, 0.8f,
          0.5f, 60.0f, true);
    Burst("Impact Smoke", hit.point, hit.normal, 5, false,
          Mix(surface->color, engine::Color(0.7f, 0.7f, 0.7f, 1), 0.6f, 0.45f), 0.3f * k, 0.6f,
          -0.04f, 0.7f, 30.0f, false);
  } else {
    // A puff of dust that hangs, and clods of earth thrown up and falling back.
    Burst("Impact Dust", hit.point + hit.normal * (0.1f * k), hit.normal, dustCount, false,
          dustColor, 0.3f * k, 1.4f, -0.05f, 0.9f, 40.0f, false);
    Burst("Impact Clods", hit.point, hit.normal, dustCount / 2 + 2, true,
          Mix(dustColor, engine::Color(0.2f, 0.16f, 0.1f, 1), 0.5f, 1.0f), 0.08f * k, 3.5f, 1.0f,
          0.6f, 25.0f, false);
  }
}

}  // namespace ironvale

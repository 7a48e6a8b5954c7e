#include "platform/packages/flight/Projectile.h"

#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/packages/flight/WeaponLauncher.h"
#include "platform/physics/Physics.h"

namespace engine::flight {

void Projectile::Update() {
  if (spent_) return;
  const float dt = engine::Time::deltaTime();
  age_ += dt;
  const float step = Speed * dt;
  engine::Transform* t = transform();
  const engine::Vector3 from = t->position();
  const engine::Vector3 dir = t->forward();
  engine::GameObject* shooter = Owner.get();

  // The path of this frame is tested before moving, so a fast shell cannot jump
  // through a thin target.
  if (step > 0) {
    // The kept list is taken for the loop (a hit may fire again) and handed back.
    std::vector<engine::RaycastHit> hits = std::move(hits_);
    engine::Physics::RaycastAll(from, dir, step, hits);
    for (const engine::RaycastHit& hit : hits) {
      if (IsOwnCollider(hit.collider, shooter) || IsOwnCollider(hit.collider, gameObject()))
        continue;
      spent_ = true;
      t->SetPosition(hit.point);
      if (engine::GameObject* fx = Explosion.get())
        engine::Instantiate(fx, hit.point, t->rotation());
      DamageHit(hit.collider, Damage, shooter);
      engine::Destroy(gameObject());
      return;
    }
    hits_ = std::move(hits);
    t->SetPosition(from + dir * step);
  }
  if (age_ >= LifeTime) {
    spent_ = true;
    engine::Destroy(gameObject());
  }
}

}  // namespace engine::flight

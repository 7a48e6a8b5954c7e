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
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(from, dir, step)) {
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
    t->SetPosition(from + dir * step);
  }
  if (age_ >= LifeTime) {
    spent_ = true;
    engine::Destroy(gameObject());
  }
}

}  // namespace engine::flight

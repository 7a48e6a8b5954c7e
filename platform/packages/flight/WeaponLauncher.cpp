/*
 * Fires one weapon and runs its two timers. Shoot refuses while time is frozen or either timer is
 * running; otherwise it starts the cooldown, sends a projectile or casts a ray, and takes a round.
 * Update counts both timers down and refills the magazine when the reload ends. The two free
 * functions hold the hit rules that Projectile shares: skip the shooter's own colliders, then
 * damage the DamageManager found from the collider upwards.
 */
#include "platform/packages/flight/WeaponLauncher.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/packages/flight/DamageManager.h"
#include "platform/packages/flight/Projectile.h"
#include "platform/physics/Physics.h"

namespace engine::flight {

bool IsOwnCollider(const engine::Collider* c, const engine::GameObject* shooter) {
  if (!c || !shooter) return false;
  return c->transform()->IsChildOf(shooter->transform());
}

void DamageHit(engine::Collider* c, int damage, engine::GameObject* killer) {
  if (!c) return;
  if (auto* dm = c->GetComponentInParent<DamageManager>()) dm->ApplyDamage(damage, killer);
}

void WeaponLauncher::Start() {
  if (AmmoMax < 0) AmmoMax = 0;
  Ammo = std::clamp(Ammo, 0, AmmoMax);
}

engine::GameObject* WeaponLauncher::owner() const {
  if (engine::GameObject* o = Owner.get()) return o;
  return transform()->root()->gameObject();
}

void WeaponLauncher::Update() {
  const float dt = engine::Time::deltaTime();
  // Time past zero is dropped, not carried over: with FireRate 0.1 and frames of 0.03 s the
  // cooldown ends on the fourth update, after 0.12 s.
  if (cooldown_ > 0) cooldown_ = std::max(0.0f, cooldown_ - dt);
  if (reloadLeft_ > 0) {
    reloadLeft_ -= dt;
    if (reloadLeft_ <= 0) {
      reloadLeft_ = 0;
      Ammo = AmmoMax;
    }
  }
}

// With ReloadTime 2 and 0.5 s left this gives 0.25. The clamp covers a ReloadTime that is
// shortened during a reload.
float WeaponLauncher::ReloadingProcess() const {
  if (reloadLeft_ <= 0 || ReloadTime <= 0) return 0;
  return std::clamp(reloadLeft_ / ReloadTime, 0.0f, 1.0f);
}

void WeaponLauncher::StartReload() {
  if (reloading()) return;
  // Without a reload time the magazine fills at once, though the Shoot call that found it empty
  // still returns false.
  if (ReloadTime <= 0) {
    Ammo = AmmoMax;
    return;
  }
  reloadLeft_ = ReloadTime;
}

bool WeaponLauncher::Shoot() {
  // A frozen game (time scale 0: behind Play, in a dialog's freeze) fires nothing;
  // the cooldown would not run down either, so one shot would slip through.
  if (engine::Time::timeScale() <= 0) return false;
  if (cooldown_ > 0 || reloading()) return false;
  if (!InfinityAmmo && Ammo < 1) {
    StartReload();
    return false;
  }
  cooldown_ = std::max(0.0f, FireRate);
  engine::GameObject* shooter = owner();
  const engine::Vector3 origin = transform()->position();
  const engine::Quaternion rotation = transform()->rotation();

  if (engine::GameObject* tmpl = Missile.get()) {
    engine::GameObject* shot = engine::Instantiate(tmpl, origin, rotation);
    if (shot)
      if (auto* p = shot->GetComponent<Projectile>()) p->Owner = shooter;
  } else {
    const engine::Vector3 dir = rotation * engine::Vector3::forward();
    // The kept list is taken for the loop (a hit may fire again) and handed back.
    std::vector<engine::RaycastHit> hits = std::move(hits_);
    engine::Physics::RaycastAll(origin, dir, Distance, hits);
    for (const engine::RaycastHit& hit : hits) {
      if (IsOwnCollider(hit.collider, shooter)) continue;
      if (engine::GameObject* fx = HitEffect.get())
        engine::Instantiate(fx, hit.point, engine::Quaternion::LookRotation(hit.normal));
      DamageHit(hit.collider, Damage, shooter);
      break;
    }
    hits_ = std::move(hits);
  }

  // A ray that hits nothing still costs a round. Taking the last one starts the reload at once,
  // without waiting for another call to Shoot.
  if (!InfinityAmmo) {
    --Ammo;
    if (Ammo < 1) StartReload();
  }
  return true;
}

}  // namespace engine::flight

#pragma once
// One weapon of an aircraft: a magazine, a fire rate and a reload. A shot is either
// an instant ray (no projectile template) or a copy of the projectile template
// (shell or missile) sent off along the launcher's forward axis. Whatever a shot
// hits takes the damage with the launcher's owner as the killer.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/physics/Physics.h"

namespace engine {
class GameObject;
class Collider;
}  // namespace engine

namespace engine::flight {

class WeaponLauncher : public engine::Component {
 public:
  int Ammo = 30;                              // rounds left in the magazine
  int AmmoMax = 30;                           // magazine size; a reload fills it
  bool InfinityAmmo = false;                  // never runs dry, never reloads
  float FireRate = 0.1f;                      // seconds between shots
  float ReloadTime = 2.0f;                    // seconds to refill an empty magazine
  int Damage = 10;                            // per ray hit (a projectile carries its own)
  float Distance = 1000.0f;                   // reach of a ray shot
  engine::Ref<engine::GameObject> Missile;    // projectile template; none = ray shots
  engine::Ref<engine::GameObject> HitEffect;  // spawned where a ray shot hits (optional)
  // The shooter credited with kills; none = the root of the launcher's hierarchy.
  engine::Ref<engine::GameObject> Owner;

  void Start() override;
  void Update() override;

  // Fires once if the weapon is ready and the game is not frozen; true when a
  // shot went off.
  bool Shoot();
  bool reloading() const { return reloadLeft_ > 0; }
  // The share of the reload still to run: 1 just after the magazine ran dry,
  // falling to 0 when it is full again; 0 when not reloading.
  float ReloadingProcess() const;
  engine::GameObject* owner() const;

 private:
  void StartReload();
  float cooldown_ = 0;
  float reloadLeft_ = 0;
  std::vector<engine::RaycastHit> hits_;  // kept between shots: no allocation per shot
};

// Whether a collider belongs to the shooter's own hierarchy (shots pass through it).
bool IsOwnCollider(const engine::Collider* c, const engine::GameObject* shooter);
// Damage to whatever the collider belongs to: the DamageManager on its object or
// its nearest ancestor with one.
void DamageHit(engine::Collider* c, int damage, engine::GameObject* killer);

}  // namespace engine::flight

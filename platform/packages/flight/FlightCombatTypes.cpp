/*
 * Binds members of the flight-combat components to string names and hands the components to the
 * type registry. Each Reflect function lists one class's fields and ops on a TypeBuilder, and the
 * registration function passes it on together with the component's registered name. The strings
 * stand apart from the C++ names: renaming a member leaves its string as it was, and changing a
 * string changes the name the registry is given.
 */
#include "platform/packages/flight/FlightCombatTypes.h"

#include "platform/Registry.h"
#include "platform/packages/flight/DamageManager.h"
#include "platform/packages/flight/FlightAI.h"
#include "platform/packages/flight/PlayerController.h"
#include "platform/packages/flight/PlayerManager.h"
#include "platform/packages/flight/Projectile.h"
#include "platform/packages/flight/WeaponController.h"
#include "platform/packages/flight/WeaponLauncher.h"

namespace engine {

namespace {

using namespace engine::flight;

void ReflectDamageManager(TypeBuilder<DamageManager>& t) {
  t.Field("HP", &DamageManager::HP)
      .Field("Effect", &DamageManager::Effect)
      // A bullet's message: damage without a known shooter.
      .Op("ApplyDamage", &DamageManager::ApplyDamageMessage);
}

void ReflectLauncher(TypeBuilder<WeaponLauncher>& t) {
  t.Field("Ammo", &WeaponLauncher::Ammo)
      .Field("AmmoMax", &WeaponLauncher::AmmoMax)
      .Field("InfinityAmmo", &WeaponLauncher::InfinityAmmo)
      .Field("FireRate", &WeaponLauncher::FireRate)
      .Field("ReloadTime", &WeaponLauncher::ReloadTime)
      .Field("Damage", &WeaponLauncher::Damage)
      .Field("Distance", &WeaponLauncher::Distance)
      .Field("Missile", &WeaponLauncher::Missile)
      .Field("HitEffect", &WeaponLauncher::HitEffect)
      .Field("Owner", &WeaponLauncher::Owner);
}

// Owner carries kCodeSet because the launcher writes it on each copy it spawns, right after
// Instantiate; the other four are settings of the template. WeaponLauncher::Owner has no such
// mark, as it may be set in advance to replace the hierarchy root.
void ReflectProjectile(TypeBuilder<Projectile>& t) {
  t.Field("Speed", &Projectile::Speed)
      .Field("Damage", &Projectile::Damage)
      .Field("LifeTime", &Projectile::LifeTime)
      .Field("Explosion", &Projectile::Explosion)
      .Field("Owner", &Projectile::Owner, kCodeSet);
}

// SwitchWeapon is overloaded, so the cast picks the version without arguments; a bare member
// pointer would be ambiguous. The version taking an index is not bound.
void ReflectWeaponController(TypeBuilder<WeaponController>& t) {
  t.Field("WeaponLists", &WeaponController::WeaponLists)
      .Field("CurrentWeapon", &WeaponController::CurrentWeapon)
      .Op("SwitchWeapon",
          static_cast<void (WeaponController::*)()>(&WeaponController::SwitchWeapon))
      .Op("LaunchWeapon", &WeaponController::LaunchWeapon);
}

void ReflectPlayerController(TypeBuilder<PlayerController>& t) {
  t.Field("Active", &PlayerController::Active)
      .Field("FireButton", &PlayerController::FireButton)
      .Field("SwitchButton", &PlayerController::SwitchButton);
}

void ReflectFlightAI(TypeBuilder<FlightAI>& t) {
  t.Field("Speed", &FlightAI::Speed)
      .Field("TurnSpeed", &FlightAI::TurnSpeed)
      .Field("PatrolRange", &FlightAI::PatrolRange)
      .Field("Altitude", &FlightAI::Altitude)
      .Field("WaypointReach", &FlightAI::WaypointReach)
      .Field("AttackDistance", &FlightAI::AttackDistance)
      .Field("AttackAngle", &FlightAI::AttackAngle);
}

}  // namespace

void RegisterFlightCombatTypes(engine::Registry& r) {
  // DamageManager stands for the whole set: once that name is known, a repeated call skips all
  // seven registrations. It must therefore not be registered elsewhere ahead of this call.
  if (r.Has("DamageManager")) return;
  r.Component<DamageManager>("DamageManager", &ReflectDamageManager);
  // No reflect function here, since PlayerManager has no members of its own to bind.
  r.Component<PlayerManager>("PlayerManager");
  r.Component<WeaponLauncher>("FlightWeaponLauncher", &ReflectLauncher);
  r.Component<Projectile>("FlightProjectile", &ReflectProjectile);
  r.Component<WeaponController>("FlightWeaponController", &ReflectWeaponController);
  r.Component<PlayerController>("FlightPlayerController", &ReflectPlayerController);
  r.Component<FlightAI>("FlightAI", &ReflectFlightAI);
}

}  // namespace engine

/*
 * Ties names to the kit's members so that the registry can reach them by string. One small
 * function per component lists its fields and callable operations, and RegisterSniperKitTypes
 * passes each of them to the registry under the component's type name. Members left out here, such
 * as Gun::hudDrawsScope, are used from C++ directly.
 */
#include "platform/packages/sniper/SniperKitTypes.h"

#include "platform/Registry.h"
#include "platform/media/Camera.h"
#include "platform/packages/SniperKit.h"

namespace engine {

namespace {
using namespace engine::sniper;

// OnHit has no entry: Bullet calls it as a virtual function.
void ReflectReceiver(TypeBuilder<HitReceiver>& t) {
  t.Field("ParticleHit", &HitReceiver::ParticleHit);
}

// Gun::Fire overwrites both values on the bullet it spawns, so what a bullet prefab sets here does
// not affect a gun's shots.
void ReflectBullet(TypeBuilder<Bullet>& t) {
  t.Field("damage", &Bullet::damage).Field("range", &Bullet::range);
}

// StepMagnification is not listed; by name, zooming goes through the handler's ZoomStep, which
// picks the current gun.
void ReflectGun(TypeBuilder<Gun>& t) {
  t.Field("fireMode", &Gun::fireMode)
      .Field("fireRate", &Gun::fireRate)
      .Field("boltTime", &Gun::boltTime)
      .Field("damage", &Gun::damage)
      .Field("range", &Gun::range)
      .Field("magnificationLevels", &Gun::magnificationLevels)
      .Field("magnificationIndex", &Gun::magnificationIndex)
      .Field("shotSound", &Gun::shotSound)
      .Field("bulletPrefab", &Gun::bulletPrefab)
      .Op("Fire", &Gun::Fire);
}

void ReflectHandler(TypeBuilder<GunHandler>& t) {
  t.Field("aimCamera", &GunHandler::aimCamera)
      .Field("normalFieldOfView", &GunHandler::normalFieldOfView)
      .Field("fireButton", &GunHandler::fireButton)
      .Op("Fire", &GunHandler::Fire)
      .Op("ToggleScope", &GunHandler::ToggleScope)
      .Op("ZoomStep", &GunHandler::ZoomStep);
}

// lookInput carries kCodeSet, as do the other fields below that hold run-time input or state
// rather than tuning.
void ReflectController(TypeBuilder<FPSController>& t) {
  t.Field("sensitivityX", &FPSController::sensitivityX)
      .Field("sensitivityY", &FPSController::sensitivityY)
      .Field("minimumY", &FPSController::minimumY)
      .Field("maximumY", &FPSController::maximumY)
      .Field("cameraTransform", &FPSController::cameraTransform)
      .Field("lookInput", &FPSController::lookInput, kCodeSet);
}

// FPSController::Move overwrites inputMoveDirection, while the four speeds and gravity values are
// only read by the motor.
void ReflectMotor(TypeBuilder<CharacterMotor>& t) {
  t.Field("walkSpeed", &CharacterMotor::walkSpeed)
      .Field("gravity", &CharacterMotor::gravity)
      .Field("jumpSpeed", &CharacterMotor::jumpSpeed)
      .Field("maxFallSpeed", &CharacterMotor::maxFallSpeed)
      .Field("inputMoveDirection", &CharacterMotor::inputMoveDirection, kCodeSet)
      .Field("inputJump", &CharacterMotor::inputJump, kCodeSet);
}

void ReflectSound(TypeBuilder<SoundOnHit>& t) { t.Field("Sounds", &SoundOnHit::Sounds); }

// The operation name has to stay equal to the "ApplyDamage" string that Bullet sends. The dead
// flag is written by ApplyDamage itself, hence kCodeSet.
void ReflectDamage(TypeBuilder<CharacterDamageManager>& t) {
  t.Field("hitPoints", &CharacterDamageManager::hitPoints)
      .Field("deadBody", &CharacterDamageManager::deadBody)
      .Field("dead", &CharacterDamageManager::dead, kCodeSet)
      .Op("ApplyDamage", &CharacterDamageManager::ApplyDamage);
}
}  // namespace

void RegisterSniperKitTypes(engine::Registry& r) {
  r.Enum<GunFireMode>("GunFireMode", {{"BoltAction", GunFireMode::BoltAction},
                                      {"SemiAutomatic", GunFireMode::SemiAutomatic}});
  r.Component<HitReceiver>("HitReceiver", ReflectReceiver);
  r.Component<Bullet>("Bullet", ReflectBullet);
  r.Component<Gun>("Gun", ReflectGun);
  r.Component<GunHandler>("GunHandler", ReflectHandler);
  r.Component<FPSController>("FPSController", ReflectController);
  r.Component<CharacterMotor>("CharacterMotor", ReflectMotor);
  r.Component<SoundOnHit>("SoundOnHit", ReflectSound);
  r.Component<CharacterDamageManager>("CharacterDamageManager", ReflectDamage);
  // Has no fields to describe, so no reflect function is passed.
  r.Component<MobileOnly>("MobileOnly");
  // Statics belong to no single gun, so they are registered by plain pointer under a name with the
  // "Gun." prefix.
  r.StaticField("Gun.showCrosshair", &Gun::showCrosshair);
  r.StaticField("Gun.scopeOn", &Gun::scopeOn);
}

}  // namespace engine

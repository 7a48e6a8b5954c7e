/*
 * Describes the first-person framework's components to the type registry, one Reflect function per
 * class, each naming the fields and ops it exposes. Fields marked kCodeSet hold state that the
 * running code works out, such as broken or paused; the unmarked ones are settings or starting
 * values. A new member stays unknown to the registry until it gets a line here, and its string has
 * to be kept in step with the C++ name by hand.
 */
#include "platform/packages/fps/FpsFrameworkTypes.h"

#include "platform/Registry.h"
#include "platform/media/ParticleSystem.h"
#include "platform/packages/fps/BreakableObject.h"
#include "platform/packages/fps/CameraControl.h"
#include "platform/packages/fps/FPSPlayer.h"
#include "platform/packages/fps/LevelLoadFade.h"
#include "platform/packages/fps/NpcCharacter.h"
#include "platform/packages/fps/PauseMenu.h"
#include "platform/packages/fps/PlayerWeapons.h"
#include "platform/packages/fps/WeaponBehavior.h"
#include "platform/packages/fps/WeaponPivot.h"

namespace engine {

namespace {
using namespace engine::fps;

// hitPoints is both the starting value and the running count, so it has no kCodeSet mark, while
// broken does. kBreakPoints is a constant of the class and not bound: the score is the same for
// each prop.
void ReflectBreakable(TypeBuilder<BreakableObject>& t) {
  t.Field("hitPoints", &BreakableObject::hitPoints)
      .Field("brokenObject", &BreakableObject::brokenObject)
      .Field("intactObject", &BreakableObject::intactObject)
      .Field("breakParticles", &BreakableObject::breakParticles)
      .Field("particleBurst", &BreakableObject::particleBurst)
      .Field("breakSound", &BreakableObject::breakSound)
      .Field("broken", &BreakableObject::broken, kCodeSet)
      .Op("ApplyDamage", &BreakableObject::ApplyDamage);
}

// useMainMenu decides whether FPSPlayer::ToggleMenu may open this menu. With it off, a press that
// would open the menu is ignored, but one that is already open can still be closed.
void ReflectPauseMenu(TypeBuilder<PauseMenu>& t) {
  t.Field("useMainMenu", &PauseMenu::useMainMenu);
}

// The five kCodeSet fields are overwritten in play: gameType is read from the preferences in
// Start, and the other four follow death and the pause menu. hungerPoints and thirstPoints are
// left unmarked because they also serve as starting values, which Start clamps to their maximum.
// Die, FailLevel, Walk and Survive are private, so their addresses cannot be taken here.
void ReflectPlayer(TypeBuilder<FPSPlayer>& t) {
  t.Field("hitPoints", &FPSPlayer::hitPoints)
      .Field("maximumHitPoints", &FPSPlayer::maximumHitPoints)
      .Field("invulnerable", &FPSPlayer::invulnerable)
      .Field("usePlayerHunger", &FPSPlayer::usePlayerHunger)
      .Field("usePlayerThirst", &FPSPlayer::usePlayerThirst)
      .Field("maxHungerPoints", &FPSPlayer::maxHungerPoints)
      .Field("maxThirstPoints", &FPSPlayer::maxThirstPoints)
      .Field("hungerPoints", &FPSPlayer::hungerPoints)
      .Field("thirstPoints", &FPSPlayer::thirstPoints)
      .Field("hungerRate", &FPSPlayer::hungerRate)
      .Field("thirstRate", &FPSPlayer::thirstRate)
      .Field("starvationDamage", &FPSPlayer::starvationDamage)
      .Field("walkSpeed", &FPSPlayer::walkSpeed)
      .Field("lookSpeed", &FPSPlayer::lookSpeed)
      .Field("jumpSpeed", &FPSPlayer::jumpSpeed)
      .Field("gravity", &FPSPlayer::gravity)
      .Field("failDelay", &FPSPlayer::failDelay)
      .Field("mainMenu", &FPSPlayer::mainMenu)
      .Field("menuButton", &FPSPlayer::menuButton)
      .Field("paused", &FPSPlayer::paused, kCodeSet)
      .Field("menuDisplayed", &FPSPlayer::menuDisplayed, kCodeSet)
      .Field("menuTime", &FPSPlayer::menuTime, kCodeSet)
      .Field("dead", &FPSPlayer::dead, kCodeSet)
      .Field("gameType", &FPSPlayer::gameType, kCodeSet)
      .Op("ApplyDamage", &FPSPlayer::ApplyDamage)
      .Op("HealPlayer", &FPSPlayer::HealPlayer)
      .Op("AdjustHunger", &FPSPlayer::AdjustHunger)
      .Op("AdjustThirst", &FPSPlayer::AdjustThirst)
      .Op("ToggleMenu", &FPSPlayer::ToggleMenu)
      .Op("RestartMap", &FPSPlayer::RestartMap);
}

// The failDelay bound here is a field of the weapon, separate from the one of the same name on
// FPSPlayer; changing one leaves the other as it is.
void ReflectWeapon(TypeBuilder<WeaponBehavior>& t) {
  t.Field("haveWeapon", &WeaponBehavior::haveWeapon)
      .Field("bulletsPerClip", &WeaponBehavior::bulletsPerClip)
      .Field("bulletsLeft", &WeaponBehavior::bulletsLeft)
      .Field("ammo", &WeaponBehavior::ammo)
      .Field("maxAmmo", &WeaponBehavior::maxAmmo)
      .Field("fireRate", &WeaponBehavior::fireRate)
      .Field("semiAuto", &WeaponBehavior::semiAuto)
      .Field("damage", &WeaponBehavior::damage)
      .Field("range", &WeaponBehavior::range)
      .Field("reloadTime", &WeaponBehavior::reloadTime)
      .Field("autoReload", &WeaponBehavior::autoReload)
      .Field("failDelay", &WeaponBehavior::failDelay)
      .Field("fireButton", &WeaponBehavior::fireButton)
      .Field("reloadButton", &WeaponBehavior::reloadButton)
      .Field("fireSound", &WeaponBehavior::fireSound)
      .Field("reloadSound", &WeaponBehavior::reloadSound)
      .Field("reloading", &WeaponBehavior::reloading, kCodeSet)
      .Field("shotsFired", &WeaponBehavior::shotsFired, kCodeSet)
      .Op("Reload", &WeaponBehavior::Reload)
      .Op("FillAmmo", &WeaponBehavior::FillAmmo);
}

// The four ops are passed as plain member pointers, which works while each name has a single
// version. Adding an overload would need a static_cast to pick one, as the flight framework does
// for SwitchWeapon.
void ReflectWeapons(TypeBuilder<PlayerWeapons>& t) {
  t.Field("weaponOrder", &PlayerWeapons::weaponOrder)
      .Field("firstWeapon", &PlayerWeapons::firstWeapon)
      .Field("currentWeapon", &PlayerWeapons::currentWeapon, kCodeSet)
      .Op("SelectWeapon", &PlayerWeapons::SelectWeapon)
      .Op("NextWeapon", &PlayerWeapons::NextWeapon)
      .Op("PreviousWeapon", &PlayerWeapons::PreviousWeapon)
      .Op("GiveAllWeapons", &PlayerWeapons::GiveAllWeapons);
}

// deadzoneZooming and zoomed are two separate fields: the first is open as a setting, the second
// is marked as state kept by code.
void ReflectPivot(TypeBuilder<WeaponPivot>& t) {
  t.Field("deadzoneZooming", &WeaponPivot::deadzoneZooming)
      .Field("zoomFieldOfView", &WeaponPivot::zoomFieldOfView)
      .Field("deadzone", &WeaponPivot::deadzone)
      .Field("zoomSpeed", &WeaponPivot::zoomSpeed)
      .Field("zoomButton", &WeaponPivot::zoomButton)
      .Field("zoomed", &WeaponPivot::zoomed, kCodeSet)
      .Op("ToggleDeadzoneZooming", &WeaponPivot::ToggleDeadzoneZooming);
}

// pitch is marked because CameraControl::Start replaces it with the angle the camera already has.
// To change the opening tilt, turn the camera itself; a value stored in pitch would be lost.
void ReflectCameraControl(TypeBuilder<CameraControl>& t) {
  t.Field("playerObj", &CameraControl::playerObj)
      .Field("lookSpeed", &CameraControl::lookSpeed)
      .Field("minPitch", &CameraControl::minPitch)
      .Field("maxPitch", &CameraControl::maxPitch)
      .Field("pitch", &CameraControl::pitch, kCodeSet);
}

// Only fadeLength is a setting. Begin, which FPSPlayer::RestartMap calls on the class and not on
// an object, is not bound as an op.
void ReflectFade(TypeBuilder<LevelLoadFade>& t) {
  t.Field("fadeLength", &LevelLoadFade::fadeLength)
      .Field("alpha", &LevelLoadFade::alpha, kCodeSet)
      .Field("loadRequested", &LevelLoadFade::loadRequested, kCodeSet);
}

// ApplyDamage has the same op name as on BreakableObject and FPSPlayer, so a sender that goes by
// name can treat the three alike. Keep the strings equal when renaming.
void ReflectNpc(TypeBuilder<NpcCharacter>& t) {
  t.Field("hitPoints", &NpcCharacter::hitPoints)
      .Field("facePlayer", &NpcCharacter::facePlayer)
      .Field("sightRange", &NpcCharacter::sightRange)
      .Field("turnSpeed", &NpcCharacter::turnSpeed)
      .Field("attackRange", &NpcCharacter::attackRange)
      .Field("attackDamage", &NpcCharacter::attackDamage)
      .Field("attackInterval", &NpcCharacter::attackInterval)
      .Field("removeDelay", &NpcCharacter::removeDelay)
      .Field("dead", &NpcCharacter::dead, kCodeSet)
      .Op("ApplyDamage", &NpcCharacter::ApplyDamage);
}
}  // namespace

// The string given to each call is the component's registered name and need not match the class:
// PauseMenu goes in as FPSPauseMenu. A new component needs its own line here as well as a Reflect
// function.
void RegisterFpsFrameworkTypes(engine::Registry& r) {
  r.Component<BreakableObject>("BreakableObject", ReflectBreakable);
  r.Component<PauseMenu>("FPSPauseMenu", ReflectPauseMenu);
  r.Component<FPSPlayer>("FPSPlayer", ReflectPlayer);
  r.Component<WeaponBehavior>("WeaponBehavior", ReflectWeapon);
  r.Component<PlayerWeapons>("PlayerWeapons", ReflectWeapons);
  r.Component<WeaponPivot>("WeaponPivot", ReflectPivot);
  r.Component<CameraControl>("CameraControl", ReflectCameraControl);
  r.Component<LevelLoadFade>("LevelLoadFade", ReflectFade);
  r.Component<NpcCharacter>("NpcCharacter", ReflectNpc);
}

}  // namespace engine

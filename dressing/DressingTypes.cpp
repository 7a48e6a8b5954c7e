/*
 * Describes the dressing components to the type registry. RegisterDressingTypes pairs a registered
 * name with a DressingReflect function, which lists that type's fields on a TypeBuilder. Fields
 * marked engine::kCodeSet are filled in by the running components rather than configured. The
 * quoted field names are separate from the member pointers beside them, so renaming a member in
 * C++ leaves its registered name as it was.
 */
#include "dressing/DressingTypes.h"

#include "dressing/AllPlayers.h"
#include "dressing/Cube_Totator.h"
#include "dressing/DeveloperOverlays.h"
#include "dressing/Example.h"
#include "dressing/FadeOut.h"
#include "dressing/FanRotate.h"
#include "dressing/HitMarker.h"
#include "dressing/ImpactEffects.h"
#include "dressing/MuzzleFlash.h"
#include "dressing/ObjectRotaion.h"
#include "dressing/Rotator.h"
#include "dressing/ScopeOverlay.h"
#include "dressing/TerrainRand.h"
#include "dressing/WeaponFeel.h"
#include "dressing/fpsDisplay.h"
#include "dressing/imagerotate.h"
#include "dressing/planetrotate.h"
#include "dressing/rotater.h"
#include "dressing/rotation.h"
#include "dressing/rotation1.h"
#include "dressing/rotation2.h"
#include "platform/Registry.h"
#include "state/PlayerSettings.h"

namespace ironvale {

// Reaches the code-set private fields of the dressing components.
struct DressingReflect {
  // The trailing underscore keeps the function apart from the class in its parameter: a member
  // function called plain Rotator would clash with that type name inside this struct.
  static void Rotator_(engine::TypeBuilder<Rotator>& t) {
    t.Field("rotationSpeed", &Rotator::rotationSpeed).Field("rotate", &Rotator::rotate);
  }
  static void rotater_(engine::TypeBuilder<rotater>& t) {
    t.Field("cube1", &rotater::cube1, engine::kCodeSet);
  }
  // Fits a type whose one registered field is `speed`; five rotators share it. FanRotate also has
  // an axis to list, so it gets its own function.
  template <class T>
  static void Speed(engine::TypeBuilder<T>& t) {
    t.Field("speed", &T::speed);
  }
  // RotateAxis is an enum; its X, Y and Z names are registered in RegisterDressingTypes, and a new
  // axis needs an entry there too.
  static void FanRotate_(engine::TypeBuilder<FanRotate>& t) {
    t.Field("speed", &FanRotate::speed).Field("RotateAxis", &FanRotate::RotateAxis);
  }
  static void TerrainRand_(engine::TypeBuilder<TerrainRand>& t) {
    t.Field("prefab", &TerrainRand::prefab)
        .Field("count", &TerrainRand::count)
        .Field("randomRotationX", &TerrainRand::randomRotationX)
        .Field("randomRotationY", &TerrainRand::randomRotationY)
        .Field("randomRotationZ", &TerrainRand::randomRotationZ);
  }
  static void fpsDisplay_(engine::TypeBuilder<fpsDisplay>& t) {
    t.Field("deltaTime", &fpsDisplay::deltaTime, engine::kCodeSet);
  }
  // These members are private, and the pointers to them compile only because Example declares this
  // struct a friend. Start sets all three, and the sliders then update the two axis values.
  static void Example_(engine::TypeBuilder<Example>& t) {
    t.Field("m_RectTransform", &Example::m_RectTransform, engine::kCodeSet)
        .Field("m_XAxis", &Example::m_XAxis, engine::kCodeSet)
        .Field("m_YAxis", &Example::m_YAxis, engine::kCodeSet);
  }
  static void AllPlayers_(engine::TypeBuilder<AllPlayers>& t) {
    t.Field("SetPlayer", &AllPlayers::SetPlayer);
  }
  // The resolved key is left out because Start derives it from toggleKey. Changing toggleKey after
  // Start therefore has no effect until Start runs again.
  static void DeveloperOverlays_(engine::TypeBuilder<DeveloperOverlays>& t) {
    t.Field("overlays", &DeveloperOverlays::overlays)
        .Field("toggleKey", &DeveloperOverlays::toggleKey);
  }
  static void WeaponFeel_(engine::TypeBuilder<WeaponFeel>& t) {
    t.Field("weapon", &WeaponFeel::weapon)
        .Field("model", &WeaponFeel::model)
        .Field("mover", &WeaponFeel::mover)
        .Field("swayAmount", &WeaponFeel::swayAmount)
        .Field("swayRate", &WeaponFeel::swayRate)
        .Field("bobAmount", &WeaponFeel::bobAmount)
        .Field("bobRate", &WeaponFeel::bobRate)
        .Field("walkSpeed", &WeaponFeel::walkSpeed)
        .Field("kickBack", &WeaponFeel::kickBack)
        .Field("kickUp", &WeaponFeel::kickUp)
        .Field("kickPitch", &WeaponFeel::kickPitch)
        .Field("recoveryTime", &WeaponFeel::recoveryTime)
        .Field("hideWhenScoped", &WeaponFeel::hideWhenScoped)
        .Field("recoil", &WeaponFeel::recoil, engine::kCodeSet)
        .Field("walking", &WeaponFeel::walking, engine::kCodeSet);
  }
  static void MuzzleFlash_(engine::TypeBuilder<MuzzleFlash>& t) {
    t.Field("weapon", &MuzzleFlash::weapon)
        .Field("duration", &MuzzleFlash::duration)
        .Field("hideWhenScoped", &MuzzleFlash::hideWhenScoped)
        .Field("remaining", &MuzzleFlash::remaining, engine::kCodeSet);
  }
  // `age` starts at 0 and Update advances it. The renderer and alpha lists are not registered,
  // since Start rebuilds them from the object's children.
  static void FadeOut_(engine::TypeBuilder<FadeOut>& t) {
    t.Field("lifetime", &FadeOut::lifetime)
        .Field("fadeTime", &FadeOut::fadeTime)
        .Field("age", &FadeOut::age, engine::kCodeSet);
  }
  // LateUpdate sets `remaining` to the full duration on a score, so a second score during a flash
  // restarts it rather than adding to it. The last step down may leave it slightly below 0, which
  // still counts as hidden.
  static void HitMarker_(engine::TypeBuilder<HitMarker>& t) {
    t.Field("duration", &HitMarker::duration)
        .Field("remaining", &HitMarker::remaining, engine::kCodeSet);
  }
  static void ScopeOverlay_(engine::TypeBuilder<ScopeOverlay>& t) {
    t.Field("lens", &ScopeOverlay::lens).Field("bands", &ScopeOverlay::bands);
  }
  // The two code-set counters are raised in LateUpdate. A shot that breaks an appliance adds to
  // `breaks` but not to `impacts`, because the frame's work ends before the impact ray is cast.
  static void ImpactEffects_(engine::TypeBuilder<ImpactEffects>& t) {
    t.Field("weapon", &ImpactEffects::weapon)
        .Field("range", &ImpactEffects::range)
        .Field("sparkCount", &ImpactEffects::sparkCount)
        .Field("sparkColor", &ImpactEffects::sparkColor)
        .Field("dustCount", &ImpactEffects::dustCount)
        .Field("dustColor", &ImpactEffects::dustColor)
        .Field("pieceCount", &ImpactEffects::pieceCount)
        .Field("impacts", &ImpactEffects::impacts, engine::kCodeSet)
        .Field("breaks", &ImpactEffects::breaks, engine::kCodeSet);
  }
};

void RegisterDressingTypes(engine::Registry& r) {
  using R = DressingReflect;
  // Rotators.
  r.Enum<FanRotate::Axis>(
      "FanRotate.Axis",
      {{"X", FanRotate::Axis::X}, {"Y", FanRotate::Axis::Y}, {"Z", FanRotate::Axis::Z}});
  r.Component<Rotator>("Rotator", &R::Rotator_);
  r.Component<rotater>("rotater", &R::rotater_);
  // Naming the type argument here instantiates Speed for it, so a type without an accessible
  // `speed` member fails to compile.
  r.Component<rotation>("rotation", &R::Speed<rotation>);
  r.Component<rotation1>("rotation1", &R::Speed<rotation1>);
  r.Component<rotation2>("rotation2", &R::Speed<rotation2>);
  r.Component<imagerotate>("imagerotate", &R::Speed<imagerotate>);
  r.Component<planetrotate>("planetrotate", &R::Speed<planetrotate>);
  r.Component<ObjectRotaion>("ObjectRotaion");
  r.Component<FanRotate>("FanRotate", &R::FanRotate_);
  // The class adds no members to Component, so there are no fields to list and the name alone is
  // registered.
  r.Component<Cube_Totator>("Cube_Totator");
  r.Component<TerrainRand>("TerrainRand", &R::TerrainRand_);
  // Developer overlays.
  r.Component<fpsDisplay>("fpsDisplay", &R::fpsDisplay_);
  r.Component<Example>("Example", &R::Example_);
  // AllPlayers is a plain struct that does not derive from engine::Component, so it goes in as a
  // record.
  r.Record<AllPlayers>("AllPlayers", &R::AllPlayers_);
  // Whether the overlays show is not a field of the component but the stored setting, so the
  // static property at the end of this function exposes it instead.
  r.Component<DeveloperOverlays>("DeveloperOverlays", &R::DeveloperOverlays_);
  // The first-person weapon's look and feel.
  r.Component<WeaponFeel>("WeaponFeel", &R::WeaponFeel_);
  r.Component<MuzzleFlash>("MuzzleFlash", &R::MuzzleFlash_);
  r.Component<FadeOut>("FadeOut", &R::FadeOut_);
  r.Component<HitMarker>("HitMarker", &R::HitMarker_);
  r.Component<ImpactEffects>("ImpactEffects", &R::ImpactEffects_);
  r.Component<ScopeOverlay>("ScopeOverlay", &R::ScopeOverlay_);
  // The stored "ShowFps" setting, under the name scenarios have always used.
  r.StaticProperty(
      "DeveloperOverlays.shown", [] { return engine::Json(DeveloperOverlays::Shown()); },
      [](const engine::Json& j) { PlayerSettings::SetShowFps(j.get<bool>()); });
}

}  // namespace ironvale

/*
 * Poses the weapon view on each running frame as its saved rest pose plus sway, bob and kick, so
 * offsets do not pile up. Awake has to store that pose first; LateUpdate then turns the shot count
 * into recoil and the mover's travel into walking, and blends both into one offset.
 */
#include "dressing/WeaponFeel.h"

#include <cmath>

#include "dressing/WeaponShots.h"
#include "platform/Engine.h"
#include "platform/media/MeshRenderer.h"
#include "platform/packages/sniper/Gun.h"

namespace ironvale {

namespace {
constexpr float kTau = 6.28318531f;
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

void WeaponFeel::Awake() {
  restPosition_ = transform()->localPosition();
  restRotation_ = transform()->localRotation();
  lastShots_ = WeaponShotsFired(weapon.get());
}

void WeaponFeel::ShowModel(bool on) {
  if (on == modelShown_ || !model) return;
  modelShown_ = on;
  for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>(true))
    r->SetEnabled(on);
}

void WeaponFeel::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  // The model goes with the weapon: put away (inactive), or behind the scope.
  const bool carried = !weapon || weapon->activeInHierarchy();
  // Runs before the zero-time return, so the model still hides or shows while game time stands
  // still.
  ShowModel(carried && !(hideWhenScoped && engine::sniper::Gun::scopeOn));
  if (dt <= 0) return;

  const int shots = WeaponShotsFired(weapon.get());
  // An earlier count of -1 means no weapon was found, so the first real count is not taken for a
  // shot.
  if (shots > lastShots_ && lastShots_ >= 0) recoil = 1.0f;
  lastShots_ = shots;
  if (recoil > 0) recoil = std::fmax(0.0f, recoil - dt / std::fmax(recoveryTime, 1e-3f));

  // Walking is the mover's ground speed, eased in and out over about an eighth of a second.
  engine::Transform* m = mover ? mover->transform() : transform()->root();
  float target = 0.0f;
  // The first running frame has no earlier position, so its target stays 0 instead of reading a
  // jump from the origin.
  if (haveMover_) {
    engine::Vector3 d = m->position() - lastMoverPosition_;
    d.y = 0;
    target = engine::Mathf::Clamp01(d.magnitude() / dt / std::fmax(walkSpeed, 1e-3f));
  }
  lastMoverPosition_ = m->position();
  haveMover_ = true;
  const float step = dt * 8.0f;
  walking =
      walking < target ? std::fmin(target, walking + step) : std::fmax(target, walking - step);

  swayTime_ += dt;
  // Half a turn per step: the |sin| dip comes once a step, the cos swing spans two. At bobRate 1.8
  // and full walking that is 0.9 turns a second.
  bobPhase_ = std::fmod(bobPhase_ + dt * bobRate * kTau * 0.5f * walking, kTau);

  const float still = 1.0f - walking;
  const float k = Smooth(recoil);
  engine::Vector3 offset(swayAmount * still * std::sin(swayTime_ * swayRate * kTau) +
                             bobAmount * walking * std::cos(bobPhase_),
                         swayAmount * still * 0.6f * std::sin(swayTime_ * swayRate * 1.7f * kTau) -
                             bobAmount * walking * std::fabs(std::sin(bobPhase_)) + kickUp * k,
                         -kickBack * k);
  transform()->SetLocalPosition(restPosition_ + offset);
  // Pitching up is a turn about the negative X axis.
  transform()->SetLocalRotation(restRotation_ * engine::Quaternion::Euler(-kickPitch * k, 0, 0));
}

}  // namespace ironvale

#pragma once
// Makes the first-person weapon feel held: a slow idle sway, a bob while the
// player walks and a kick back and up on every shot that recovers smoothly. It
// moves its own object (the weapon's view, under the weapon pivot) about the pose
// the scene gives it, reading the weapon's shot counter; the weapon, its aim and
// everything the game checks stay as they are. While the scope is on, the model
// is hidden (the scope overlay is all the player sees).
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace ironvale {

class WeaponFeel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> weapon;  // carries the WeaponBehavior or Gun
  engine::Ref<engine::GameObject> model;   // hidden while scoped; optional
  engine::Ref<engine::GameObject> mover;   // walks; defaults to the root of this hierarchy
  float swayAmount = 0.004f;               // metres of idle drift
  float swayRate = 0.5f;                   // idle cycles per second
  float bobAmount = 0.012f;                // metres at full walking speed
  float bobRate = 1.8f;                    // steps per second at full walking speed
  float walkSpeed = 4.0f;                  // m/s that counts as full walking
  float kickBack = 0.06f;                  // metres back at the moment of a shot
  float kickUp = 0.012f;                   // metres up at the moment of a shot
  float kickPitch = 4.0f;                  // degrees the muzzle climbs at the moment of a shot
  float recoveryTime = 0.2f;               // seconds from a shot back to rest
  bool hideWhenScoped = true;

  // Set by code: how far into the kick (1 at the shot, 0 at rest) and the share of
  // walking in the bob (0 standing, 1 at walkSpeed).
  float recoil = 0.0f;
  float walking = 0.0f;

  void Awake() override;
  void LateUpdate() override;

  engine::Vector3 restPosition() const { return restPosition_; }

 private:
  void ShowModel(bool on);
  engine::Vector3 restPosition_{};
  engine::Quaternion restRotation_ = engine::Quaternion::identity();
  engine::Vector3 lastMoverPosition_{};
  bool haveMover_ = false;
  int lastShots_ = -1;
  float swayTime_ = 0.0f;
  float bobPhase_ = 0.0f;
  bool modelShown_ = true;
};

}  // namespace ironvale

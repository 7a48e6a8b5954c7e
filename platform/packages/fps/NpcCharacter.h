#pragma once
// A non-player character: hit points lowered by "ApplyDamage"; it dies once,
// reporting one kill to the level, stops catching shots and goes away. While alive
// it turns to face the player in sight and, when armed, hurts the player in reach.
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine::fps {

class FPSPlayer;

class NpcCharacter : public Component {
 public:
  float hitPoints = 100.0f;
  bool facePlayer = true;
  float sightRange = 30.0f;     // metres
  float turnSpeed = 180.0f;     // degrees per second
  float attackRange = 0.0f;     // metres; 0: never attacks
  float attackDamage = 10.0f;   // per attack
  float attackInterval = 1.0f;  // seconds of game time between attacks
  float removeDelay = 0.0f;     // seconds from death until the body is deactivated
  // Set by code.
  bool dead = false;

  void Update() override;
  void ApplyDamage(float damage);

 private:
  void Die();
  void RemoveBody();
  double nextAttack_ = 0;
  Ref<FPSPlayer> player_;  // kept between scans
};

}  // namespace engine::fps

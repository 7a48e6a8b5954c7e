#pragma once
// Walks the CharacterController on the same object: the wanted direction at
// walkSpeed, gravity while in the air, and a jump while the jump input is held
// and the character stands on the ground. Game time: a frozen game stands still.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine::sniper {

class CharacterMotor : public Component {
 public:
  float walkSpeed = 6.0f;  // units per second at full input
  float gravity = 20.0f;   // units per second squared
  float jumpSpeed = 7.0f;  // upward speed when a jump starts
  float maxFallSpeed = 30.0f;
  Vector3 inputMoveDirection;  // world space, length up to 1
  bool inputJump = false;

  bool grounded() const { return grounded_; }
  float verticalSpeed() const { return vy_; }

  void Update() override;

 private:
  bool grounded_ = false;
  bool reported_ = false;
  float vy_ = 0.0f;
};

}  // namespace engine::sniper

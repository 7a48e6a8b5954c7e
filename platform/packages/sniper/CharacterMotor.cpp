/*
 * Turns the input fields into one controller move per frame. Vertical speed and the grounded state
 * carry over between frames, so the jump test uses the ground result of the previous move.
 */
#include "platform/packages/sniper/CharacterMotor.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/Physics.h"

namespace engine::sniper {

void CharacterMotor::Update() {
  auto* controller = GetComponent<CharacterController>();
  if (!controller) {
    if (!reported_) log::Error(name() + ": CharacterMotor has no CharacterController to move");
    reported_ = true;
    return;
  }
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  Vector3 walk = inputMoveDirection;
  walk.y = 0;
  // Shorter input keeps its length: 0.5 at walkSpeed 6 walks 3 units per second.
  if (walk.magnitude() > 1.0f) walk = walk.normalized();
  walk *= walkSpeed;
  if (grounded_ && inputJump) {
    vy_ = jumpSpeed;
  } else if (grounded_) {
    // A little push keeps the feet on the ground, so the controller keeps reporting it.
    vy_ = -gravity * dt;
  } else {
    vy_ = std::max(vy_ - gravity * dt, -maxFallSpeed);
  }
  const int flags = controller->Move((walk + Vector3{0, vy_, 0}) * dt);
  grounded_ = controller->isGrounded;
  if (grounded_ && vy_ < 0) vy_ = 0;
  // Without this the character would hang under a ceiling until gravity used up the jump speed.
  if ((flags & kCollidedAbove) && vy_ > 0) vy_ = 0;
}

}  // namespace engine::sniper

/*
 * Each frame Update measures the way to the player, turns toward them at a limited rate and
 * attacks on a timer, while ApplyDamage brings hit points down until Die runs. The dead flag links
 * the two paths: once set, Update stops and further damage is ignored.
 */
#include "platform/packages/fps/NpcCharacter.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/packages/fps/FPSPlayer.h"
#include "platform/packages/fps/FpsHooks.h"
#include "platform/physics/Physics.h"

namespace engine::fps {

void NpcCharacter::Update() {
  const float dt = Time::deltaTime();
  if (dead || dt <= 0) return;
  FPSPlayer* player = FindObjectOfType(player_);
  if (!player || player->dead) return;
  Vector3 to = player->transform()->position() - transform()->position();
  const float distance = to.magnitude();
  if (distance > sightRange) return;
  if (facePlayer && (to.x != 0 || to.z != 0)) {
    // Yaw is measured from +z toward +x: a player straight along +x gives 90 degrees.
    const float want = std::atan2(to.x, to.z) * Mathf::Rad2Deg;
    Vector3 e = transform()->eulerAngles();
    // DeltaAngle takes the short way round, and the clamp prevents overshoot: 180 degrees per
    // second over 0.02 s allows 3.6 degrees.
    const float step = Mathf::Clamp(Mathf::DeltaAngle(e.y, want), -turnSpeed * dt, turnSpeed * dt);
    transform()->SetEulerAngles(Vector3(e.x, e.y + step, e.z));
  }
  if (attackRange > 0 && distance <= attackRange && Time::time() >= nextAttack_) {
    // Counted from this attack, so a long gap out of range does not store up several attacks.
    nextAttack_ = Time::time() + attackInterval;
    SendMessageUpwards(*player->gameObject(), "ApplyDamage", OpArg{attackDamage});
  }
}

void NpcCharacter::ApplyDamage(float damage) {
  if (dead) return;
  hitPoints -= damage;
  if (hitPoints <= 0.0f) Die();
}

void NpcCharacter::Die() {
  // Set first, so damage arriving during the steps below cannot report a second kill.
  dead = true;
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
  GameHooks::ReportKill();
  if (removeDelay > 0)
    Invoke(&NpcCharacter::RemoveBody, removeDelay);
  else
    RemoveBody();
}

void NpcCharacter::RemoveBody() { gameObject()->SetActive(false); }

}  // namespace engine::fps

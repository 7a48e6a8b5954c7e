/*
 * Steers an aircraft between random points around a centre and fires when the player is near its
 * nose. Start sets the centre and draws the first way point; each Update refreshes the centre,
 * turns, moves and then tests the shot, so aiming uses this frame's pose.
 */
#include "platform/packages/flight/FlightAI.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "platform/packages/flight/PlayerManager.h"
#include "platform/packages/flight/WeaponController.h"

namespace engine::flight {

void FlightAI::Start() {
  // Looked up by its registered name: the battle centre is a game component.
  if (engine::Component* c = engine::FindObjectOfTypeName("BattleCenter"))
    battleCenter_ = c->gameObject();
  center_ = battleCenter_ ? battleCenter_->transform()->position() : transform()->position();
  NextWaypoint();
}

void FlightAI::NextWaypoint() {
  // A negative setting counts as its size, which keeps the bounds below in order.
  const float r = std::fabs(PatrolRange);
  waypoint_ = center_ + engine::Vector3(engine::Random::Range(-r, r),
                                        engine::Random::Range(0.0f, std::fabs(Altitude)),
                                        engine::Random::Range(-r, r));
}

void FlightAI::Update() {
  const float dt = engine::Time::deltaTime();
  engine::Transform* t = transform();
  // The centre follows a battle centre that moves; one that is gone leaves the last place.
  if (engine::GameObject* bc = battleCenter_.get()) center_ = bc->transform()->position();

  engine::Vector3 to = waypoint_ - t->position();
  // The new point is used at once, so no frame steers at the reached one.
  if (to.magnitude() < WaypointReach) {
    NextWaypoint();
    to = waypoint_ - t->position();
  }
  // On the point itself there is no direction to look in, so the rotation is kept.
  if (to.magnitude() > 1e-4f)
    t->SetRotation(engine::Quaternion::RotateTowards(
        t->rotation(), engine::Quaternion::LookRotation(to.normalized()), TurnSpeed * dt));
  t->SetPosition(t->position() + t->forward() * (Speed * dt));

  PlayerManager* player = engine::FindObjectOfType(player_);
  auto* weapons = GetComponent<WeaponController>();
  if (!player || !weapons) return;
  const engine::Vector3 toPlayer = player->transform()->position() - t->position();
  const float dist = toPlayer.magnitude();
  // The lower limit guards the division by dist.
  if (dist < 1e-4f || dist > AttackDistance) return;
  const float cosOff = engine::Vector3::Dot(t->forward(), toPlayer * (1.0f / dist));
  // A smaller angle has a larger cosine: 10 degrees needs cosOff of about 0.985 or more.
  if (cosOff >= std::cos(AttackAngle * 3.14159265f / 180.0f)) weapons->LaunchWeapon();
}

}  // namespace engine::flight

#pragma once
// An enemy aircraft's pilot. When it starts it takes the first BattleCenter of the
// scene as the middle of the fight (none: its own start position) and then keeps
// flying to random way points around it, turning at a limited rate. When the
// player's aircraft is ahead and within reach it fires its weapon controller.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {
class GameObject;
}

namespace engine::flight {

class PlayerManager;

class FlightAI : public engine::Component {
 public:
  float Speed = 40.0f;          // units per second along its forward axis
  float TurnSpeed = 45.0f;      // degrees per second
  float PatrolRange = 300.0f;   // half-size of the square of way points around the centre
  float Altitude = 80.0f;       // way points lie 0..Altitude above the centre
  float WaypointReach = 20.0f;  // a way point closer than this counts as reached
  float AttackDistance = 400.0f;
  float AttackAngle = 10.0f;  // degrees off the nose within which it fires

  void Start() override;
  void Update() override;

  engine::GameObject* battleCenter() const { return battleCenter_.get(); }
  engine::Vector3 center() const { return center_; }
  engine::Vector3 waypoint() const { return waypoint_; }

 private:
  void NextWaypoint();
  engine::Ref<engine::GameObject> battleCenter_;
  engine::Ref<PlayerManager> player_;  // the player's aircraft, kept between scans
  engine::Vector3 center_{};
  engine::Vector3 waypoint_{};
};

}  // namespace engine::flight

#pragma once
// A shell or missile in flight: it moves along its forward axis, and the first
// collider its path crosses that is not the shooter's takes the damage (the shooter
// as the killer); then it explodes. It removes itself after LifeTime seconds.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/physics/Physics.h"

namespace engine {
class GameObject;
}

namespace engine::flight {

class Projectile : public engine::Component {
 public:
  float Speed = 200.0f;  // units per second
  int Damage = 50;
  float LifeTime = 5.0f;                      // seconds before it removes itself unspent
  engine::Ref<engine::GameObject> Explosion;  // spawned where it hits (optional)
  engine::Ref<engine::GameObject> Owner;      // the shooter, set by the launcher

  void Update() override;

 private:
  float age_ = 0;
  bool spent_ = false;
  std::vector<engine::RaycastHit> hits_;  // kept between frames: no allocation per frame
};

}  // namespace engine::flight

#pragma once
// A wandering soldier: every 101 to 500 frames it picks a random point of the
// level's ground plane and either runs towards it or stands idle, turning towards
// it, playing its run or idle clip and falling under a simple gravity. It only
// moves and animates; health, hits and weapons belong to other components.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {
class Animation;
class CharacterController;
}  // namespace engine

namespace ironvale {

class Enemy : public engine::Component {
 public:
  float GravityMult = 1;
  float Slip = 10;         // how fast the move direction turns towards the target, per second
  float fallvelocity = 0;  // vertical part of the move vector, scaled by Speed like the rest
  engine::Vector3 moveDirection{};
  engine::Ref<engine::GameObject> Myself;  // whose Animation plays the clips; own object if unset
  float Speed = 3;
  engine::Vector3 targetPosition{};  // world position; y follows the soldier's own height
  int timethink = 0;                 // frames left until the next decision
  std::string RunPose = "Run";
  std::string IdlePose = "Idle";
  int state = 0;  // 0 runs towards the target, 1 stands idle
  engine::Ref<engine::CharacterController> characterController;
  float DistanceToGround = 0.1f;  // the ground probe is this + 0.1 long
  bool isGrounded = false;

  void Start() override;
  void Update() override;

  bool GroundChecking();

 private:
  // Myself's Animation, or nullptr after one error line when it has none.
  engine::Animation* Anim();
  // Cross-fades to a clip the Animation has; a missing clip is reported once.
  void CrossFadeTo(const std::string& clip);

  // The Animation last found on Myself: looked up again only when either changes.
  engine::Ref<engine::Animation> anim_;
  engine::GameObject* animOf_ = nullptr;
  bool reportedNoAnimation_ = false;
  bool reportedNoController_ = false;
  std::string reportedMissingClip_;
};

}  // namespace ironvale

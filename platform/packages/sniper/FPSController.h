#pragma once
// First-person look and move. Every frame the look input (it stays until written
// again) times the sensitivities turns the body's yaw and the camera's pitch,
// which is clamped. Move shapes the wanted direction (normalised, scaled by the
// square of its length capped at 1), turns it into the body's facing and hands it
// to the character motor on the same object.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {
class Transform;
}

namespace engine::sniper {

class CharacterMotor;

class FPSController : public Component {
 public:
  float sensitivityX = 2.0f;  // degrees of yaw per unit of look input per frame
  float sensitivityY = 2.0f;  // degrees of pitch per unit of look input per frame
  float minimumY = -60.0f;    // pitch limits, degrees (up positive)
  float maximumY = 60.0f;
  Ref<Transform> cameraTransform;  // pitched; else the first camera in children
  Vector2 lookInput;               // x turns right, y looks up

  // x sideways, z forward; y is ignored.
  void Move(const Vector3& direction);
  static Vector3 ShapeMove(const Vector3& direction);
  float pitch() const { return pitch_; }

  void Awake() override;
  void Update() override;

 private:
  Ref<CharacterMotor> motor_;
  float pitch_ = 0.0f;  // up positive
};

}  // namespace engine::sniper

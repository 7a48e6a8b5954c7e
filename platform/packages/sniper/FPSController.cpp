/*
 * Keeps pitch as its own number and writes it to the camera, while yaw is turned directly on the
 * body. Awake must run first: it finds the motor and takes the camera's present tilt as the
 * starting pitch.
 */
#include "platform/packages/sniper/FPSController.h"

#include "platform/Transform.h"
#include "platform/media/Camera.h"
#include "platform/packages/sniper/CharacterMotor.h"

namespace engine::sniper {

void FPSController::Awake() {
  motor_ = GetComponent<CharacterMotor>();
  if (!cameraTransform)
    if (Camera* cam = GetComponentInChildren<Camera>(true)) cameraTransform = cam->transform();
  // Brings the angle into the half turn either side of 0 and flips its sign: 350 gives -10, so
  // pitch 10 up.
  if (cameraTransform) pitch_ = -Mathf::DeltaAngle(0.0f, cameraTransform->localEulerAngles().x);
}

void FPSController::Update() {
  transform()->Rotate(Vector3{0, lookInput.x * sensitivityX, 0}, Space::World);
  pitch_ = Mathf::Clamp(pitch_ + lookInput.y * sensitivityY, minimumY, maximumY);
  // A positive pitch about the camera's right axis tips its view down.
  if (cameraTransform) cameraTransform->SetLocalEulerAngles(Vector3{-pitch_, 0, 0});
}

Vector3 FPSController::ShapeMove(const Vector3& direction) {
  Vector3 flat{direction.x, 0, direction.z};
  float length = std::min(flat.magnitude(), 1.0f);
  // Squaring softens small input: length 0.5 gives 0.25, length 1 stays 1.
  return flat.normalized() * (length * length);
}

void FPSController::Move(const Vector3& direction) {
  if (!motor_) return;
  motor_->inputMoveDirection = transform()->rotation() * ShapeMove(direction);
}

}  // namespace engine::sniper

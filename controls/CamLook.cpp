/*
 * Adds wheel movement to a stored roll each frame and writes it to the camera.
 */
#include "controls/CamLook.h"

#include "platform/Input.h"
#include "platform/Transform.h"

namespace ironvale {

void CamLook::Start() { transform()->SetRotation(engine::Quaternion::identity()); }

void CamLook::Update() { CameraRotate(); }

void CamLook::CameraRotate() {
  // The platform's own wheel axis (not the on-screen controls).
  rotationZ += engine::Input::GetAxis("Mouse ScrollWheel") * sensitivityZ * 10;
  // Clamping the stored total, not just the applied angle, lets scrolling back from the limit take
  // effect at once.
  rotationZ = engine::Mathf::Clamp(rotationZ, -45.0f, 45.0f);
  const engine::Vector3 e = transform()->localEulerAngles();
  transform()->SetLocalEulerAngles(engine::Vector3(e.x, e.y, -rotationZ));
}

}  // namespace ironvale

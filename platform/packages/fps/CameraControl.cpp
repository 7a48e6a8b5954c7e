/*
 * Tilts the camera about its local x axis from mouse input, holding the angle in pitch between
 * frames and standing still while time is frozen or the player is dead or paused.
 */
#include "platform/packages/fps/CameraControl.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/packages/VirtualInput.h"
#include "platform/packages/fps/FPSPlayer.h"

namespace engine::fps {

FPSPlayer* CameraControl::player() const {
  return playerObj ? playerObj->GetComponent<FPSPlayer>() : nullptr;
}

// Tilting starts from where the scene (or a level intro) pointed the camera.
void CameraControl::Start() { pitch = Mathf::DeltaAngle(0.0f, transform()->localEulerAngles().x); }

void CameraControl::Update() {
  if (Time::deltaTime() <= 0) return;
  if (FPSPlayer* p = player(); p && (p->dead || p->paused)) return;
  const float look = VirtualInput::GetAxis("Mouse Y") * lookSpeed;
  if (look == 0) return;
  // pitch is signed, as Start turns an angle of 350 into -10, so limits on both sides of zero
  // work. Subtracting makes a positive axis value lower it: from 10, an axis of 1 with lookSpeed 2
  // gives 8.
  pitch = Mathf::Clamp(pitch - look, minPitch, maxPitch);
  Vector3 e = transform()->localEulerAngles();
  transform()->SetLocalEulerAngles(Vector3(pitch, e.y, e.z));
}

}  // namespace engine::fps

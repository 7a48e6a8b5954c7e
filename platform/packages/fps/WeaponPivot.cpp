/*
 * Update reads the zoom button, eases the main camera's field of view toward its target, and then
 * sets this object's local rotation from sway_. Start must see the camera unzoomed, since its view
 * at that moment becomes the one restored later.
 */
#include "platform/packages/fps/WeaponPivot.h"

#include "platform/Engine.h"
#include "platform/media/Camera.h"
#include "platform/packages/VirtualInput.h"

namespace engine::fps {

void WeaponPivot::Start() {
  if (Camera* cam = Camera::main()) normalFieldOfView_ = cam->fieldOfView;
}

void WeaponPivot::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  zoomed = VirtualInput::GetButton(zoomButton);
  if (Camera* cam = Camera::main()) {
    const float target = zoomed ? zoomFieldOfView : normalFieldOfView_;
    // Each frame covers a share of the remaining gap: at speed 8 and 0.02 s that is 16 percent, so
    // 60 moves to 56 on the way to 35.
    cam->fieldOfView = Mathf::Lerp(cam->fieldOfView, target, zoomSpeed * dt);
  }
  if (zoomed && deadzoneZooming) {
    // x holds pitch and y holds yaw, so vertical look input goes into x.
    sway_.x = Mathf::Clamp(sway_.x - VirtualInput::GetAxis("Mouse Y"), -deadzone, deadzone);
    sway_.y = Mathf::Clamp(sway_.y + VirtualInput::GetAxis("Mouse X"), -deadzone, deadzone);
  } else {
    sway_ = Vector2::Lerp(sway_, Vector2(0, 0), zoomSpeed * dt);
  }
  transform()->SetLocalEulerAngles(Vector3(sway_.x, sway_.y, 0));
}

void WeaponPivot::ToggleDeadzoneZooming() { deadzoneZooming = !deadzoneZooming; }

}  // namespace engine::fps

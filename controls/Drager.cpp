/*
 * Places its object by the first touch: while a finger is down, the touch's pixel position is
 * converted to viewport coordinates and written as the object's position.
 */
#include "controls/Drager.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Transform.h"
#include "platform/media/Camera.h"

namespace ironvale {

void Drager::Update() {
  if (engine::Input::touchCount() <= 0) return;
  engine::Debug::Log("I am running ");
  engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    // Said once, not every frame a finger is down.
    if (!reportedNoCamera_)
      engine::Debug::LogError(gameObject()->name() + ": Drager needs a main camera");
    reportedNoCamera_ = true;
    return;
  }
  const engine::Vector2 p = engine::Input::GetTouch(0).position;
  const engine::Vector3 v = cam->ScreenToViewportPoint(engine::Vector3(p.x, p.y, 0));
  // For a camera filling a screen 1000 pixels wide, a touch at x 500 gives position x 0.5.
  transform()->SetPosition(engine::Vector3(v.x, v.y, 0));
}

void Drager::mytoggle() { work_ = !work_; }

}  // namespace ironvale

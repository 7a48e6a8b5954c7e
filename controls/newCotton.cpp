#include "controls/newCotton.h"

#include "platform/Input.h"
#include "platform/Transform.h"
#include "platform/media/Camera.h"
#include "platform/physics/Physics.h"

namespace ironvale {

namespace {

// The pointer of this frame: one finger on a touch screen, else mouse button 0.
// Two or more fingers are no pointer (and end a drag).
struct Pointer {
  bool down = false, held = false;
  engine::Vector2 position;
};

Pointer ReadPointer() {
  Pointer p;
  const int touches = engine::Input::touchCount();
  if (touches == 1) {
    const engine::Touch t = engine::Input::GetTouch(0);
    p.down = t.phase == engine::TouchPhase::Began;
    p.held = t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
    p.position = t.position;
  } else if (touches == 0) {
    p.down = engine::Input::GetMouseButtonDown(0);
    p.held = engine::Input::GetMouseButton(0);
    const engine::Vector3 m = engine::Input::mousePosition();
    p.position = {m.x, m.y};
  }
  return p;
}

}  // namespace

void newCotton::Update() {
  const Pointer p = ReadPointer();
  if (!p.held) {
    dragged_ = false;
    return;
  }
  if (p.down) {
    dragged_ = PointerOnMe(p.position);
    return;  // the press itself only picks the object up
  }
  if (dragged_) Drag(p.position);
}

bool newCotton::PointerOnMe(engine::Vector2 screen) const {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  const engine::Vector3 from = cam->ScreenToWorldPoint({screen.x, screen.y, cam->nearClipPlane});
  const engine::Vector3 to = cam->ScreenToWorldPoint({screen.x, screen.y, cam->farClipPlane});
  const engine::Vector3 dir = (to - from).normalized();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(from, dir, (to - from).magnitude(), hit,
                                engine::Physics::kAllLayers, true))
    return false;
  return hit.collider && hit.collider->gameObject() == gameObject();
}

void newCotton::Drag(engine::Vector2 screen) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  mousePosition = engine::Vector3(screen.x, screen.y, 50);
  // The pointer is a screen point: back-project it into the world at that depth.
  objPosition = cam->ScreenToWorldPoint(mousePosition);
  transform()->SetPosition(objPosition);
}

}  // namespace ironvale

#include "platform/packages/sniper/GunHandler.h"

#include "platform/Engine.h"
#include "platform/media/Camera.h"
#include "platform/packages/sniper/Gun.h"
#include "platform/ui/UiModule.h"

namespace engine::sniper {

void GunHandler::Awake() {
  // A new player starts with the scope down, whatever the last scene left.
  Gun::scopeOn = false;
}

Gun* GunHandler::currentGun() const {
  return gameObject()->FindComponentInChildren<Gun>([](const Gun& g) { return g.enabled(); });
}

bool GunHandler::Fire() {
  Gun* gun = currentGun();
  return gun && gun->Fire();
}

void GunHandler::ToggleScope() {
  if (currentGun()) Gun::scopeOn = !Gun::scopeOn;
}

void GunHandler::ZoomStep(int step) {
  if (Gun* gun = currentGun()) gun->StepMagnification(step);
}

void GunHandler::Update() {
  if (fireButton.empty() || Application::isMobilePlatform() || !Input::GetButtonDown(fireButton))
    return;
  // A click meant for a UI control (Play, Pause, a dialog's buttons) is no shot;
  // with the cursor locked the click is the crosshair's.
  const Vector3 mouse = Input::mousePosition();
  if (Cursor::lockState() != CursorLockMode::Locked && ui::FindTopmostAt(Vector2{mouse.x, mouse.y}))
    return;
  Fire();
}

Camera* GunHandler::ViewCamera() const {
  if (aimCamera) return aimCamera.get();
  return GetComponentInChildren<Camera>();
}

void GunHandler::LateUpdate() {
  Camera* cam = ViewCamera();
  if (!cam) return;
  Gun* gun = currentGun();
  cam->fieldOfView =
      (Gun::scopeOn && gun) ? normalFieldOfView / gun->magnification() : normalFieldOfView;
}

}  // namespace engine::sniper

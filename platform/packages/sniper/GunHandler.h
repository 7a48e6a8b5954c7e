#pragma once
// The player's hands: the current gun is the first active, enabled Gun among the
// object's children. Fire, scope on/off and magnification go to it; without a
// current gun they do nothing. The aiming camera's field of view follows the
// scope: the normal view, or the normal view divided by the magnification.
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class Camera;
}

namespace engine::sniper {

class Gun;

class GunHandler : public Component {
 public:
  Ref<Camera> aimCamera;  // the camera whose view follows the scope; else one in children
  float normalFieldOfView = 60.0f;
  // Desktop only: a platform button that fires the current gun ("" = none), unless
  // the mouse is over a UI control. Phones fire through the game's touch controls.
  std::string fireButton;

  Gun* currentGun() const;
  bool Fire();
  void ToggleScope();
  void ZoomStep(int step);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  Camera* ViewCamera() const;
};

}  // namespace engine::sniper

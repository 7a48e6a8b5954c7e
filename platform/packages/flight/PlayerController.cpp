/*
 * Turns button input into weapon actions each frame, while Active is set and the same object has a
 * WeaponController.
 */
#include "platform/packages/flight/PlayerController.h"

#include "platform/GameObject.h"
#include "platform/packages/VirtualInput.h"
#include "platform/packages/flight/WeaponController.h"

namespace engine::flight {

WeaponController* PlayerController::weapons() const { return GetComponent<WeaponController>(); }

void PlayerController::Update() {
  if (!Active) return;
  WeaponController* w = weapons();
  if (!w) return;
  // Switching comes first, so pressing both buttons in one frame fires the newly chosen launcher.
  // A held fire button calls LaunchWeapon each frame, and the launcher's cooldown spaces the
  // shots.
  if (!SwitchButton.empty() && engine::VirtualInput::GetButtonDown(SwitchButton)) w->SwitchWeapon();
  if (!FireButton.empty() && engine::VirtualInput::GetButton(FireButton)) w->LaunchWeapon();
}

}  // namespace engine::flight

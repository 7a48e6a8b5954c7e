/*
 * Keeps an index into a list of launchers and passes each launch request to the one it points at,
 * which decides for itself whether it can fire.
 */
#include "platform/packages/flight/WeaponController.h"

#include "platform/GameObject.h"

namespace engine::flight {

void WeaponController::Awake() {
  if (WeaponLists.empty())
    for (WeaponLauncher* l : gameObject()->GetComponentsInChildren<WeaponLauncher>(true))
      WeaponLists.emplace_back(l);
  if (CurrentWeapon < 0 || CurrentWeapon >= count()) CurrentWeapon = 0;
}

void WeaponController::SwitchWeapon() {
  if (WeaponLists.empty()) return;
  // With three launchers the index goes 0, 1, 2, 0; the empty check above keeps the modulo from
  // dividing by zero.
  CurrentWeapon = (CurrentWeapon + 1) % count();
}

void WeaponController::SwitchWeapon(int index) {
  if (index < 0 || index >= count()) return;
  CurrentWeapon = index;
}

WeaponLauncher* WeaponController::current() const {
  // The index is public and the list can change after Awake, so the range is tested again on each
  // read.
  if (CurrentWeapon < 0 || CurrentWeapon >= count()) return nullptr;
  return WeaponLists[static_cast<size_t>(CurrentWeapon)].get();
}

bool WeaponController::LaunchWeapon() {
  WeaponLauncher* l = current();
  return l && l->Shoot();
}

}  // namespace engine::flight

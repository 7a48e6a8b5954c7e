#pragma once
// The aircraft's weapons: a list of launchers and the index of the one in use.
// Switching steps through the list and wraps; only the current launcher fires.
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/packages/flight/WeaponLauncher.h"

namespace engine::flight {

class WeaponController : public engine::Component {
 public:
  // Launchers in switching order; empty = the launchers under this object, in order.
  std::vector<engine::Ref<WeaponLauncher>> WeaponLists;
  int CurrentWeapon = 0;

  void Awake() override;

  // The next launcher in the list (after the last, the first again).
  void SwitchWeapon();
  void SwitchWeapon(int index);
  // Fires the current launcher; true when a shot went off.
  bool LaunchWeapon();
  // The current launcher; null when the list is empty or the slot is gone.
  WeaponLauncher* current() const;
  int count() const { return static_cast<int>(WeaponLists.size()); }
};

}  // namespace engine::flight

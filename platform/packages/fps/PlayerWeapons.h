#pragma once
// The player's weapons in order: the one in hand is active, the others are put
// away. Q or a positive "Mouse ScrollWheel" takes the next carried weapon, a
// negative one the previous.
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace engine::fps {

class WeaponBehavior;

class PlayerWeapons : public Component {
 public:
  std::vector<Ref<WeaponBehavior>> weaponOrder;
  int firstWeapon = 0;
  // Set by code: index into weaponOrder of the weapon in hand (-1: none).
  int currentWeapon = -1;

  void Start() override;
  void Update() override;

  // Takes that weapon in hand when the player carries it.
  void SelectWeapon(int index);
  void NextWeapon();
  void PreviousWeapon();
  // Every weapon carried, every magazine and reserve full.
  void GiveAllWeapons();
  WeaponBehavior* current() const;

 private:
  void Step(int direction);
};

}  // namespace engine::fps

/*
 * Start puts every weapon away and takes out the first one carried, then Update turns key and
 * scroll input into steps through the list. Each change of weapon goes through SelectWeapon, which
 * keeps currentWeapon in line with the active object. Slots may be empty or hold weapons not
 * carried, and these are passed over.
 */
#include "platform/packages/fps/PlayerWeapons.h"

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/packages/fps/WeaponBehavior.h"

namespace engine::fps {

namespace {
// Made once: the name is too long for a string's inline buffer, and the axis is
// read every frame.
const std::string kScrollAxis = "Mouse ScrollWheel";
}  // namespace

void PlayerWeapons::Start() {
  for (auto& w : weaponOrder)
    if (w) w->gameObject()->SetActive(false);
  currentWeapon = -1;
  SelectWeapon(firstWeapon);
  if (currentWeapon < 0) Step(1);  // the first weapon is not carried: the next one that is
}

void PlayerWeapons::Update() {
  if (Time::timeScale() <= 0) return;
  const float scroll = Input::GetAxis(kScrollAxis);
  if (Input::GetKeyDown(KeyCode::Q) || scroll > 0)
    NextWeapon();
  else if (scroll < 0)
    PreviousWeapon();
}

void PlayerWeapons::SelectWeapon(int index) {
  if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return;
  WeaponBehavior* next = weaponOrder[static_cast<size_t>(index)].get();
  // A refused choice leaves the weapon in hand unchanged.
  if (!next || !next->haveWeapon) return;
  // Deactivating the old weapon voids its reload through OnDisable. Choosing the weapon already in
  // hand skips this, so its reload goes on.
  if (WeaponBehavior* old = current(); old && old != next) old->gameObject()->SetActive(false);
  next->gameObject()->SetActive(true);
  currentWeapon = index;
}

void PlayerWeapons::NextWeapon() { Step(1); }
void PlayerWeapons::PreviousWeapon() { Step(-1); }

void PlayerWeapons::Step(int direction) {
  const int n = static_cast<int>(weaponOrder.size());
  for (int k = 1; k <= n; ++k) {
    // Adding n * k keeps the sum from going negative before the remainder: with 3 weapons, index 0
    // and direction -1, the first try is (0 - 1 + 3) % 3 = 2. With nothing in hand the search
    // starts beside slot 0 and reaches slot 0 last.
    const int i = ((currentWeapon < 0 ? 0 : currentWeapon) + direction * k + n * k) % n;
    WeaponBehavior* w = weaponOrder[static_cast<size_t>(i)].get();
    if (w && w->haveWeapon && i != currentWeapon) {
      SelectWeapon(i);
      return;
    }
  }
  if (currentWeapon < 0 && n > 0) SelectWeapon(0);
}

void PlayerWeapons::GiveAllWeapons() {
  for (auto& w : weaponOrder) {
    if (!w) continue;
    w->haveWeapon = true;
    w->FillAmmo();
  }
  // A weapon already in hand stays there.
  if (currentWeapon < 0) SelectWeapon(0);
}

WeaponBehavior* PlayerWeapons::current() const {
  // currentWeapon is public and the list can change size, so the index is checked at each use.
  if (currentWeapon < 0 || currentWeapon >= static_cast<int>(weaponOrder.size())) return nullptr;
  return weaponOrder[static_cast<size_t>(currentWeapon)].get();
}

}  // namespace engine::fps

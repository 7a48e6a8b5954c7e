/*
 * Runs the player from frame to frame: menu input first, then walking and the survival meters,
 * unless the player is dead or paused or time stands still. Full meters feed ApplyDamage, the same
 * way in as other damage, and running out of hit points leads to Die, which schedules the level
 * failure. The paused and menuDisplayed flags change together with the time scale, so code that
 * touches one must keep the others in step.
 */
#include "platform/packages/fps/FPSPlayer.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/packages/VirtualInput.h"
#include "platform/packages/fps/FpsHooks.h"
#include "platform/packages/fps/LevelLoadFade.h"
#include "platform/packages/fps/PauseMenu.h"
#include "platform/physics/Physics.h"

namespace engine::fps {

void FPSPlayer::Start() {
  gameType = PlayerPrefs::GetInt("Game Type", 0);
  hungerPoints = Mathf::Clamp(hungerPoints, 0.0f, maxHungerPoints);
  thirstPoints = Mathf::Clamp(thirstPoints, 0.0f, maxThirstPoints);
}

void FPSPlayer::Update() {
  // Read before the paused check; otherwise the press that closes the menu would not be seen.
  if (Input::GetKeyDown(KeyCode::Escape) || VirtualInput::GetButtonDown(menuButton)) ToggleMenu();
  if (dead || paused) return;
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  Walk(dt);
  Survive(dt);
}

void FPSPlayer::Walk(float dt) {
  const float yaw = VirtualInput::GetAxis("Mouse X") * lookSpeed;
  if (yaw != 0) transform()->Rotate(Vector3(0, yaw, 0));
  Vector3 move = transform()->right() * VirtualInput::GetAxis("Horizontal") +
                 transform()->forward() * VirtualInput::GetAxis("Vertical");
  move.y = 0;
  // Diagonal input (1, 1) has length 1.41 and is cut to 1, so it is no faster than walking
  // straight; input shorter than 1 keeps its length and walks slower.
  if (move.magnitude() > 1) move = move.normalized();
  move = move * walkSpeed;
  CharacterController* body = GetComponent<CharacterController>();
  if (!body) {  // a player without a body walks on its own level
    transform()->Translate(move * dt, Space::World);
    return;
  }
  // On the ground the vertical speed starts again from 0 or the jump speed each frame, so gravity
  // cannot pile up; in the air it carries over.
  if (body->isGrounded) {
    verticalSpeed_ = VirtualInput::GetButtonDown("Jump") ? jumpSpeed : 0.0f;
  }
  verticalSpeed_ -= gravity * dt;
  body->Move(Vector3(move.x, verticalSpeed_, move.z) * dt);
}

void FPSPlayer::Survive(float dt) {
  if (usePlayerHunger) AdjustHunger(hungerRate * dt);
  if (usePlayerThirst) AdjustThirst(thirstRate * dt);
  int full = 0;
  if (usePlayerHunger && hungerPoints >= maxHungerPoints) ++full;
  if (usePlayerThirst && thirstPoints >= maxThirstPoints) ++full;
  // With both meters full and starvationDamage 1 the player loses 2 hit points per second.
  if (full > 0) ApplyDamage(starvationDamage * static_cast<float>(full) * dt);
}

void FPSPlayer::ApplyDamage(float damage) {
  // The dead check also keeps Die from scheduling a second failure.
  if (invulnerable || dead) return;
  hitPoints -= damage;
  if (hitPoints <= 0.0f) Die();
}

void FPSPlayer::HealPlayer(float amount) {
  if (dead) return;
  hitPoints = std::min(hitPoints + amount, maximumHitPoints);
}

void FPSPlayer::AdjustHunger(float amount) {
  hungerPoints = Mathf::Clamp(hungerPoints + amount, 0.0f, maxHungerPoints);
}

void FPSPlayer::AdjustThirst(float amount) {
  thirstPoints = Mathf::Clamp(thirstPoints + amount, 0.0f, maxThirstPoints);
}

void FPSPlayer::Die() {
  dead = true;
  hitPoints = 0;
  Invoke(&FPSPlayer::FailLevel, failDelay);
}

void FPSPlayer::FailLevel() { GameHooks::FailLevel(); }

PauseMenu* FPSPlayer::Menu() {
  if (mainMenu) return mainMenu.get();
  return FindObjectOfType<PauseMenu>();
}

void FPSPlayer::ToggleMenu() {
  PauseMenu* menu = Menu();
  // Closing does not depend on finding a menu, so time is given back even if the menu object has
  // gone.
  if (menuDisplayed) {
    // Closed by the menu input: time goes on as it was before the menu.
    Time::SetTimeScale(menuTime);
    paused = false;
    menuDisplayed = false;
    if (menu) menu->SetEnabled(false);
    return;
  }
  if (!menu || !menu->useMainMenu) return;
  menuTime = Time::timeScale();
  Time::SetTimeScale(0.0f);
  paused = true;
  menuDisplayed = true;
  menu->SetEnabled(true);
}

void FPSPlayer::RestartMap() {
  Time::SetTimeScale(1.0f);
  paused = false;
  menuDisplayed = false;
  LevelLoadFade::Begin(1.0f);
}

}  // namespace engine::fps

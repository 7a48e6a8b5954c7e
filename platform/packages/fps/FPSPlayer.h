#pragma once
// The framework's first-person player: hit points, the survival meters, a small
// walker (named axes "Horizontal"/"Vertical", look "Mouse X", jump "Jump") and the
// pause menu. The menu input is the Escape key or the button "Menu" (an on-screen
// VirtualButton named "Menu" works too): when the menu allows it, the first press
// saves the time scale as menuTime, freezes time and enables the menu; the next
// press closes it and puts the time scale back.
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace engine::fps {

class PauseMenu;

class FPSPlayer : public Component {
 public:
  float hitPoints = 100.0f;
  float maximumHitPoints = 100.0f;
  bool invulnerable = false;
  // Survival: the meters rise while enabled (0 = sated); a full meter costs health.
  bool usePlayerHunger = false;
  bool usePlayerThirst = false;
  float maxHungerPoints = 100.0f;
  float maxThirstPoints = 100.0f;
  float hungerPoints = 0.0f;
  float thirstPoints = 0.0f;
  float hungerRate = 0.5f;        // points per second
  float thirstRate = 0.7f;        // points per second
  float starvationDamage = 1.0f;  // hit points per second for each full meter
  float walkSpeed = 4.0f;         // metres per second
  float lookSpeed = 2.0f;         // degrees per unit of "Mouse X"
  float jumpSpeed = 6.0f;
  float gravity = 20.0f;
  float failDelay = 1.0f;   // seconds of game time from death to the failure dialog
  Ref<PauseMenu> mainMenu;  // optional: else the first pause menu of the scene
  std::string menuButton = "Menu";

  // Set by code.
  bool paused = false;
  bool menuDisplayed = false;
  float menuTime = 1.0f;  // the time scale saved when the menu opened
  bool dead = false;
  int gameType = 0;  // the sandbox's map mode ("Game Type") read at start

  void Start() override;
  void Update() override;

  void ApplyDamage(float damage);
  void HealPlayer(float amount);
  void AdjustHunger(float amount);
  void AdjustThirst(float amount);
  // Opens the pause menu, or closes it when it is open.
  void ToggleMenu();
  // Time scale 1, a fade to black, then the active scene again.
  void RestartMap();

 private:
  void Die();
  void FailLevel();
  void Walk(float dt);
  void Survive(float dt);
  PauseMenu* Menu();
  float verticalSpeed_ = 0.0f;
};

}  // namespace engine::fps

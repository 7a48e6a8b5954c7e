/*
 * Makes the score component, the flight HUD and the level rig switch known to the type registry
 * under string names. RegisterKillHudTypes hands the registry one Reflect function per component,
 * and each of these ties names to members through a TypeBuilder. The strings are separate from the
 * C++ names, so renaming a member does not rename its entry.
 */
#include "level/KillHudTypes.h"

#include "level/GameManager.h"
#include "level/GameUI.h"
#include "level/LevelRigSwitch.h"
#include "platform/Registry.h"
#include "platform/packages/flight/PlayerController.h"
#include "platform/packages/flight/WeaponController.h"
#include "platform/ui/Text.h"

namespace ironvale {

namespace {

void ReflectGameManager(engine::TypeBuilder<GameManager>& t) {
  t.Field("Score", &GameManager::Score, engine::kCodeSet)
      .Field("Killed", &GameManager::Killed, engine::kCodeSet)
      .Op("AddScore", &GameManager::AddScore)
      .Op("GameOver", &GameManager::GameOver);
}

// kCodeSet goes on the members that the header marks as filled by code: game, play, weapon and i.
void ReflectGameUI(engine::TypeBuilder<GameUI>& t) {
  t.Field("killedtext", &GameUI::killedtext)
      .Field("healthtext", &GameUI::healthtext)
      .Field("Reloadingtext", &GameUI::Reloadingtext)
      .Field("ammotext", &GameUI::ammotext)
      .Field("totalenemies", &GameUI::totalenemies)
      .Field("skin", &GameUI::skin)
      .Field("Logo", &GameUI::Logo)
      .Field("Mode", &GameUI::Mode)
      .Field("game", &GameUI::game, engine::kCodeSet)
      .Field("play", &GameUI::play, engine::kCodeSet)
      .Field("weapon", &GameUI::weapon, engine::kCodeSet)
      .Field("weaponicons", &GameUI::weaponicons)
      .Field("buttonsound", &GameUI::buttonsound)
      .Field("i", &GameUI::i, engine::kCodeSet)
      .Op("death", &GameUI::death);
}

// applied_ and inRange_ stay out of the registry because Apply sets both from the level index it
// is given.
void ReflectLevelRigSwitch(engine::TypeBuilder<LevelRigSwitch>& t) {
  t.Field("FirstLevel", &LevelRigSwitch::FirstLevel)
      .Field("LastLevel", &LevelRigSwitch::LastLevel)
      .Field("InRangeObjects", &LevelRigSwitch::InRangeObjects)
      .Field("OtherObjects", &LevelRigSwitch::OtherObjects)
      .Field("HiddenInRange", &LevelRigSwitch::HiddenInRange)
      .Op("Apply", &LevelRigSwitch::Apply);
}

}  // namespace

void RegisterKillHudTypes(engine::Registry& r) {
  // A repeated call ends here. GameManager stands for all three components, since it is registered
  // first and the others follow in the same call.
  if (r.Has("GameManager")) return;
  r.Component<GameManager>("GameManager", &ReflectGameManager);
  r.Component<GameUI>("GameUI", &ReflectGameUI);
  r.Component<LevelRigSwitch>("LevelRigSwitch", &ReflectLevelRigSwitch);
}

}  // namespace ironvale

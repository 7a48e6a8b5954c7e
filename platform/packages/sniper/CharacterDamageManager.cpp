/*
 * Takes damage off the hit points and lets the character die once.
 */
#include "platform/packages/sniper/CharacterDamageManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace engine::sniper {

void CharacterDamageManager::ApplyDamage(float damage) {
  if (dead) return;
  hitPoints -= damage;
  if (hitPoints > 0) return;
  // Set before the spawn and the switch-off, so damage arriving during either is ignored.
  dead = true;
  log::Info(name() + " died");
  Transform* t = transform();
  if (deadBody) engine::Instantiate(deadBody.get(), t->position(), t->rotation());
  gameObject()->SetActive(false);
}

}  // namespace engine::sniper

#pragma once
// Hit points of a character. Damage arrives as the "ApplyDamage" message (or from
// the body and head receivers); the first time the hit points reach 0 or less the
// character dies: its optional dead body is spawned in its place and the
// character's object is switched off. Later damage changes nothing.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace engine::sniper {

class CharacterDamageManager : public Component {
 public:
  float hitPoints = 100.0f;
  Ref<GameObject> deadBody;  // optional template spawned where the character died
  bool dead = false;

  void ApplyDamage(float damage);
};

}  // namespace engine::sniper

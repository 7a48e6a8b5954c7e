/*
 * Moves its own object and the bullet model by a fixed step each frame; the motion does not depend
 * on the glass object that Start looks up.
 */
#include "combat/bulletsloweffect.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace ironvale {

void bulletsloweffect::Start() {
  position = engine::GameObject::FindWithTag(kGlassTag);
  if (!position)
    engine::Debug::LogError(name() + ": bulletsloweffect found no object tagged \"" +
                            std::string(kGlassTag) + "\"");
}

void bulletsloweffect::Update() {
  transform()->Translate(engine::Vector3::forward() * Speed);
  // The bullet is optional; without one only the own object moves.
  if (engine::GameObject* b = bullet.get())
    b->transform()->Translate(engine::Vector3::forward() * bulletspeed);
}

}  // namespace ironvale

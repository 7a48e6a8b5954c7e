#include "combat/DestroyObject.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/Animation.h"

namespace ironvale {

void DestroyObject::Start() {
  anim = GetComponent<engine::Animation>();
  // The removal does not depend on the clip: an object without one still goes.
  engine::Destroy(gameObject(), kLifetime);
  engine::AnimationState* died = anim ? anim->State("died") : nullptr;
  if (!died) {
    engine::Debug::LogError(name() + ": DestroyObject needs an Animation with a clip \"died\"");
    return;
  }
  died->speed = kDiedSpeed;
}

}  // namespace ironvale

#pragma once
// Timed removal with a slowed death clip: the own object goes 6 s after it
// starts, its "died" clip playing at 0.3 speed meanwhile.
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class Animation;
}

namespace ironvale {

class DestroyObject : public engine::Component {
 public:
  engine::Ref<engine::Animation> anim;  // the own animation component

  static constexpr float kLifetime = 6.0f;
  static constexpr float kDiedSpeed = 0.3f;

  void Start() override;
};

}  // namespace ironvale

#pragma once
// Timed removal of an explosion (or shattered-glass) effect.
#include "platform/Component.h"

namespace ironvale {

class SU_Explosion : public engine::Component {
 public:
  float destroyAfterSeconds = 8.0f;

  void Awake() override;
};

}  // namespace ironvale

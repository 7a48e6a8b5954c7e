#pragma once
// Switches on a fire effect when a UI control calls paticle.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace ironvale {

class demoshoot : public engine::Component {
 public:
  engine::Ref<engine::GameObject> ParticleFire;

  void paticle();
};

}  // namespace ironvale

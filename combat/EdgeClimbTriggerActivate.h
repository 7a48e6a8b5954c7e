#pragma once
// Enables the trigger volume of an edge climb when anything enters its own
// volume; it never switches it off again.
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class BoxCollider;
}

namespace ironvale {

class EdgeClimbTriggerActivate : public engine::Component {
 public:
  engine::Ref<engine::BoxCollider> triggerToActivate;

  void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace ironvale

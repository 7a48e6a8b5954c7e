#pragma once
// Switches `fireset` on while the player is inside the trigger volume and off
// when the player leaves. Every collider entering or leaving is logged by name.
#include "platform/Component.h"
#include "platform/Object.h"

namespace ironvale {

class triggerattack : public engine::Component {
 public:
  engine::Ref<engine::GameObject> fireset;

  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  void Switch(engine::Collider* other, bool on);
};

}  // namespace ironvale

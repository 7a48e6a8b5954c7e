#pragma once
// The flight-combat framework's hit points. When they fall below 1 the object's
// first DeadHandler hears of it (with the killer), the death effect is spawned at
// the object's pose and the object is destroyed. An object dies once: later damage
// in the same frame (before the removal takes effect) does nothing.
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class GameObject;
}

namespace engine::flight {

class DamageManager : public engine::Component {
 public:
  int HP = 100;                            // hit points
  engine::Ref<engine::GameObject> Effect;  // death-effect template (optional)

  // killer may be null (no known shooter).
  void ApplyDamage(int damage, engine::GameObject* killer);
  // Message form (SendMessage "ApplyDamage" with a number): damage without a known killer.
  void ApplyDamageMessage(int damage) { ApplyDamage(damage, nullptr); }

  bool dead() const { return dead_; }

 private:
  bool dead_ = false;
};

}  // namespace engine::flight

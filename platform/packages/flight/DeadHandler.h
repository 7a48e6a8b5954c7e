#pragma once
// The flight-combat framework's dead-handler interface. A component that wants to
// react to its object's death implements it; the object's DamageManager calls the
// first such component when the hit points run out, while the object still exists.
namespace engine {
class GameObject;
}

namespace engine::flight {

class DeadHandler {
 public:
  virtual ~DeadHandler() = default;
  // killer: the object that dealt the final damage, or null (none or already gone).
  virtual void OnDead(engine::GameObject* killer) = 0;
};

}  // namespace engine::flight

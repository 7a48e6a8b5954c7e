#include "platform/packages/flight/DamageManager.h"

#include <exception>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/packages/flight/DeadHandler.h"

namespace engine::flight {

void DamageManager::ApplyDamage(int damage, engine::GameObject* killer) {
  if (dead_) return;
  HP -= damage;
  if (HP >= 1) return;
  dead_ = true;

  engine::GameObject* self = gameObject();
  engine::Ref<engine::GameObject> selfRef(self);
  // Pose is taken before the handler runs: a handler may move or even remove the object.
  const engine::Vector3 position = transform()->position();
  const engine::Quaternion rotation = transform()->rotation();

  for (auto& c : self->components()) {
    auto* handler = dynamic_cast<DeadHandler*>(c.get());
    if (!handler || !c->alive()) continue;
    try {
      handler->OnDead(killer);
    } catch (const std::exception& e) {
      // The death still happens; a failing handler must not leave an immortal object.
      engine::log::Error(self->name() + ": " + c->TypeName() + ".OnDead failed: " + e.what());
    }
    break;
  }

  if (engine::GameObject* effect = Effect.get()) engine::Instantiate(effect, position, rotation);
  if (engine::GameObject* still = selfRef.get()) engine::Destroy(still);
}

}  // namespace engine::flight

#pragma once
// Registers the enemy soldier, dead handlers and spawners with the type registry.
namespace engine {
class Registry;
}

namespace ironvale {

void RegisterSoldierTypes(engine::Registry& r);

}  // namespace ironvale

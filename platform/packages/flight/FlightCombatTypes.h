#pragma once
// Registers the flight-combat framework's components with the type registry.
namespace engine {
class Registry;
}

namespace engine {

void RegisterFlightCombatTypes(engine::Registry& r);

}  // namespace engine

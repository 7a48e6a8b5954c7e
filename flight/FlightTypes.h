#pragma once
// Registers the plane flight controller with the type registry.
namespace engine {
class Registry;
}

namespace ironvale {

void RegisterFlightTypes(engine::Registry& r);

}  // namespace ironvale

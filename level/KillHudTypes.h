#pragma once
// Registers the kill score and the flight HUD with the type registry.
namespace engine {
class Registry;
}

namespace ironvale {

void RegisterKillHudTypes(engine::Registry& r);

}  // namespace ironvale

#pragma once
// Registers the breakables, effects, triggers and scripted firing with the type registry.
namespace engine {
class Registry;
}

namespace ironvale {

void RegisterCombatTypes(engine::Registry& r);

}  // namespace ironvale

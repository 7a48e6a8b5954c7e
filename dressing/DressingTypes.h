#pragma once
// Registers the rotators and developer overlays with the type registry.
namespace engine {
class Registry;
}

namespace ironvale {

void RegisterDressingTypes(engine::Registry& r);

}  // namespace ironvale

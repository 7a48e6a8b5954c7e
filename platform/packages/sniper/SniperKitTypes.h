#pragma once
// Registers the sniper kit's components with the type registry.
namespace engine {
class Registry;
}

namespace engine {

void RegisterSniperKitTypes(engine::Registry& r);

}  // namespace engine

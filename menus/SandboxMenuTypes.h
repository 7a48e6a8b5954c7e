#pragma once
// Registers the sandbox menu and the first-person framework's hooks into the game with the type registry.
namespace engine {
class Registry;
}

namespace ironvale {

void RegisterSandboxMenuTypes(engine::Registry& r);

}  // namespace ironvale

#pragma once
// Registers the first-person framework's components with the type registry.
namespace engine {
class Registry;
}

namespace engine {

void RegisterFpsFrameworkTypes(engine::Registry& r);

}  // namespace engine

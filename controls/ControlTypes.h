#pragma once
// Registers the touch zones, weapon carousels and control-layout components with the type registry.
namespace engine {
class Registry;
}

namespace ironvale {

void RegisterControlTypes(engine::Registry& r);

}  // namespace ironvale

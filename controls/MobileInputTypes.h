#pragma once
// Registers the mobile first-person input with the type registry.
namespace engine {
class Registry;
}

namespace ironvale {

void RegisterMobileInputTypes(engine::Registry& r);

}  // namespace ironvale

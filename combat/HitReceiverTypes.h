#pragma once
// Registers the bullet-hit receivers with the type registry.
namespace engine {
class Registry;
}

namespace ironvale {

void RegisterHitReceiverTypes(engine::Registry& r);

}  // namespace ironvale

#pragma once
// Registers the prize wheel, its rewards and the rewarded videos with the type registry.
namespace engine {
class Registry;
}

namespace ironvale {

void RegisterPrizeWheelTypes(engine::Registry& r);

}  // namespace ironvale

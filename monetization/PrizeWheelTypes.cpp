#include "monetization/PrizeWheelTypes.h"

#include "platform/Registry.h"

namespace ironvale {

void RegisterPrizeWheelTypes(engine::Registry& r) { (void)r; }

}  // namespace ironvale

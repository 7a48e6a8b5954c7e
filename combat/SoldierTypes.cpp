#include "combat/SoldierTypes.h"

#include "platform/Registry.h"

namespace ironvale {

void RegisterSoldierTypes(engine::Registry& r) { (void)r; }

}  // namespace ironvale

#include "combat/CombatTypes.h"

#include "platform/Registry.h"

namespace ironvale {

void RegisterCombatTypes(engine::Registry& r) { (void)r; }

}  // namespace ironvale

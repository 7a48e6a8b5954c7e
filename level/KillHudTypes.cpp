#include "level/KillHudTypes.h"

#include "platform/Registry.h"

namespace ironvale {

void RegisterKillHudTypes(engine::Registry& r) { (void)r; }

}  // namespace ironvale

#include "menus/SandboxMenuTypes.h"

#include "platform/Registry.h"

namespace ironvale {

void RegisterSandboxMenuTypes(engine::Registry& r) { (void)r; }

}  // namespace ironvale

#include "dressing/DressingTypes.h"

#include "platform/Registry.h"

namespace ironvale {

void RegisterDressingTypes(engine::Registry& r) { (void)r; }

}  // namespace ironvale

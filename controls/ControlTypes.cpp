#include "controls/ControlTypes.h"

#include "platform/Registry.h"

namespace ironvale {

void RegisterControlTypes(engine::Registry& r) { (void)r; }

}  // namespace ironvale

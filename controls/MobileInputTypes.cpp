#include "controls/MobileInputTypes.h"

#include "platform/Registry.h"

namespace ironvale {

void RegisterMobileInputTypes(engine::Registry& r) { (void)r; }

}  // namespace ironvale

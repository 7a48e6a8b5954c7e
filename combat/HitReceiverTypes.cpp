#include "combat/HitReceiverTypes.h"

#include "platform/Registry.h"

namespace ironvale {

void RegisterHitReceiverTypes(engine::Registry& r) { (void)r; }

}  // namespace ironvale

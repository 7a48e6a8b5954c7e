#include "platform/packages/sniper/SniperKitTypes.h"

#include "platform/Registry.h"

namespace engine {

void RegisterSniperKitTypes(engine::Registry& r) { (void)r; }

}  // namespace engine

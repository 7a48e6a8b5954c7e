#include "platform/packages/fps/FpsFrameworkTypes.h"

#include "platform/Registry.h"

namespace engine {

void RegisterFpsFrameworkTypes(engine::Registry& r) { (void)r; }

}  // namespace engine

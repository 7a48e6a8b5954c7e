#include "platform/EngineTypes.h"

#include "platform/Registry.h"
#include "platform/Transform.h"

namespace engine {

void RegisterEngineTypes(Registry& r) {
  if (r.Has("Transform")) return;
  r.Component<Transform>("Transform");
}

}  // namespace engine

#include "menus/MenuTypes.h"

#include "menus/ChangeEnviroment.h"
#include "platform/Registry.h"

namespace ironvale {

void RegisterMenuTypes(engine::Registry& r) { r.Component<ChangeEnviroment>("ChangeEnviroment"); }

}  // namespace ironvale

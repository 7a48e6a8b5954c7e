#include "controls/ControlTypes.h"

#include "controls/TouchScreenVal1.h"
#include "platform/Registry.h"

namespace ironvale {

void RegisterControlTypes(engine::Registry& r) { RegisterTouchScreenVal1(r); }

}  // namespace ironvale

#include "flight/FlightTypes.h"

#include "platform/Registry.h"

namespace ironvale {

void RegisterFlightTypes(engine::Registry& r) { (void)r; }

}  // namespace ironvale

#include "platform/packages/flight/FlightCombatTypes.h"

#include "platform/Registry.h"

namespace engine {

void RegisterFlightCombatTypes(engine::Registry& r) { (void)r; }

}  // namespace engine

#include "combat/FlightOnDead.h"

namespace ironvale {

void FlightOnDead::OnDead(engine::GameObject* /*killer*/) {}

}  // namespace ironvale

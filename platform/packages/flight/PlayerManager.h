#pragma once
// Marker of the player's aircraft in the flight-combat framework: kills are
// credited only when the killer carries it.
#include "platform/Component.h"

namespace engine::flight {

class PlayerManager : public engine::Component {};

}  // namespace engine::flight

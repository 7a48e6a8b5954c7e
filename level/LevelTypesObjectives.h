#pragma once
namespace engine {
class Registry;
}

namespace ironvale {

// The objectives tracker with its records, the points mode, the level set-up, the
// level intro, the safe zone, and the sniper kit's hit latch the tracker re-arms.
void RegisterObjectiveTypes(engine::Registry& r);

}  // namespace ironvale

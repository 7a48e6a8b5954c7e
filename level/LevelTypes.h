#pragma once
namespace engine {
class Registry;
}

namespace ironvale {
// The play controller, the dialogs and the level timer, with their static fields.
void RegisterLevelTypes(engine::Registry& r);
}  // namespace ironvale

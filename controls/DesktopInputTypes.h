#pragma once
// Registers the desktop controls, the look settings and the per-device hints with the type
// registry.
namespace engine {
class Registry;
}

namespace ironvale {

void RegisterDesktopInputTypes(engine::Registry& r);

}  // namespace ironvale

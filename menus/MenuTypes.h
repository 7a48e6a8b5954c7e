#pragma once
namespace engine {
class Registry;
}

namespace ironvale {

// The menu components and the level scene's environment switcher.
void RegisterMenuTypes(engine::Registry& r);

}  // namespace ironvale

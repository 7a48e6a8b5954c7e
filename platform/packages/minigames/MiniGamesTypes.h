#pragma once
// Registers the prize-wheel mini-games' components with the type registry.
namespace engine {
class Registry;
}

namespace engine {

void RegisterMiniGamesTypes(engine::Registry& r);

}  // namespace engine

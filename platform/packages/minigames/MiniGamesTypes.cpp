/*
 * Hands the registry on to the minigames package, which registers its own components.
 */
#include "platform/packages/minigames/MiniGamesTypes.h"

#include "platform/Registry.h"
#include "platform/packages/minigames/MiniGames.h"

namespace engine {

void RegisterMiniGamesTypes(engine::Registry& r) { minigames::RegisterMiniGameComponents(r); }

}  // namespace engine

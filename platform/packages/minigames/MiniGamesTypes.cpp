#include "platform/packages/minigames/MiniGamesTypes.h"

#include "platform/Registry.h"

namespace engine {

void RegisterMiniGamesTypes(engine::Registry& r) { (void)r; }

}  // namespace engine

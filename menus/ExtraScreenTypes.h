#pragma once
namespace engine {
class Registry;
}

namespace ironvale {

// The menu extras: the small screens (rate and more-games buttons, pop-up, mini-game
// return, level-choice hook), the slider menu, the character carousel, the
// prize-wheel button and the scroll-list tuning.
void RegisterExtraScreenTypes(engine::Registry& r);

}  // namespace ironvale

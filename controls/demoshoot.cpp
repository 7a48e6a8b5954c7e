/*
 * Activates the assigned effect object; nothing here deactivates it again.
 */
#include "controls/demoshoot.h"

namespace ironvale {

void demoshoot::paticle() { ParticleFire->SetActive(true); }

}  // namespace ironvale

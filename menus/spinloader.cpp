/*
 * Loads a scene by fixed name; renaming the scene means changing it.
 */
#include "menus/spinloader.h"

#include "platform/Engine.h"

namespace ironvale {

void spinloader::loadspin() { engine::SceneManager::LoadScene("SpinWheel"); }

}  // namespace ironvale

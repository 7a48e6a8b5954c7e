/*
 * Leaves the mini-game by loading build index 0 on request.
 */
#include "menus/MiniGameIndex.h"

#include "platform/Engine.h"

namespace ironvale {

void MiniGameIndex::LoadScene() { engine::SceneManager::LoadScene(0); }

}  // namespace ironvale

/*
 * Publishes the scene-set identifier through PlayerPrefs, so readers need no reference to this
 * component.
 */
#include "menus/GameId.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/Keys.h"

namespace ironvale {

void GameId::Awake() {
  engine::Debug::Log(engine::log::Printable(gameid));
  engine::PlayerPrefs::SetString(keys::GameId, gameid);
}

}  // namespace ironvale

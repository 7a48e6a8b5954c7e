/*
 * Passes the player's death to the GameManager first, then runs the base class handling, even when
 * no manager was found.
 */
#include "combat/PlayerDead.h"

#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace ironvale {

void PlayerDead::OnDead(engine::GameObject* killer) {
  if (GameManager* game = engine::FindObjectOfType<GameManager>())
    game->GameOver();
  else
    engine::log::Error(name() + ": PlayerDead found no GameManager to end the game");
  FlightOnDead::OnDead(killer);
}

}  // namespace ironvale

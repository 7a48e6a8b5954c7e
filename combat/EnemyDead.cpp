#include "combat/EnemyDead.h"

#include "level/GameManager.h"
#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/packages/flight/PlayerManager.h"

namespace ironvale {

void EnemyDead::OnDead(engine::GameObject* killer) {
  // The framework passes null for no killer and for one that is already gone.
  if (!killer) return;
  if (!killer->GetComponent<engine::flight::PlayerManager>()) return;  // not the player's aircraft

  // A level missing either side still gets the other: the kill is real.
  if (GameManager* game = engine::FindObjectOfType<GameManager>()) {
    game->Score += ScoreAdd;
    game->Killed += 1;
  } else {
    engine::log::Error(name() + ": EnemyDead found no GameManager to credit the kill");
  }
  if (ObjectiveHandler* tracker = ObjectiveHandler::instance.get())
    tracker->EnemyKilled();
  else
    engine::log::Error(name() + ": EnemyDead found no ObjectiveHandler to report the kill");
}

}  // namespace ironvale

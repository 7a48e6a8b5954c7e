/*
 * Tallies points and the kills that GameUI polls; GameOver puts GameUI in Mode 1, or does nothing
 * without one.
 */
#include "level/GameManager.h"

#include "level/GameUI.h"
#include "platform/Engine.h"

namespace ironvale {

void GameManager::Start() {
  Score = 0;
  Killed = 0;
}

void GameManager::AddScore(int score) {
  Score += score;
  Killed += 1;
}

void GameManager::GameOver() {
  if (GameUI* ui = engine::FindObjectOfType<GameUI>()) ui->Mode = 1;
}

}  // namespace ironvale

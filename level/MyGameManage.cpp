/*
 * Runs the score of the points levels. UpdatePoints only adds to the total and raises isGameOver;
 * the next Update refreshes the label, compares the total with the level's target and, if it is
 * reached, schedules AfterGameOver, which opens the success dialog. Outside levels 1-10 the score
 * is still added up but no label or dialog follows.
 */
#include "level/MyGameManage.h"

#include <array>

#include "level/GameDialogs.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"
#include "state/Keys.h"

namespace ironvale {

namespace {

// The statements of the level set-up name the same targets.
constexpr std::array<int, 10> kTargets = {5000,  7500,  10000, 12500, 15000,
                                          17500, 20000, 22500, 25000, 30000};

bool IsPointsLevel(int level) { return level >= 1 && level <= 10; }

}  // namespace

// Level 4 reads entry 3, which is 12500. The range test keeps other levels from indexing outside
// the table.
int MyGameManage::TargetOf(int level) {
  return IsPointsLevel(level) ? kTargets[static_cast<size_t>(level - 1)] : 0;
}

void MyGameManage::Awake() { ins = this; }

void MyGameManage::Start() {
  const int level = engine::PlayerPrefs::GetInt(keys::CurrentLevel);
  if (IsPointsLevel(level)) {
    engine::Transform* places = locations->transform();
    // Level n uses child n - 1, so level 10 needs at least ten children. Without enough of them
    // the player stays where the scene put it.
    if (level > places->childCount()) {
      engine::Debug::LogError(name() + ": MyGameManage has no start point for level " +
                              std::to_string(level) + " (locations has " +
                              std::to_string(places->childCount()) + " children)");
    } else {
      engine::Transform* start = places->GetChild(level - 1);
      player->transform()->SetPosition(start->position());
      player->transform()->SetRotation(start->rotation());
    }
    ScoreText->text = std::to_string(points) + "/" + std::to_string(TargetOf(level));
  }
}

void MyGameManage::Update() {
  if (!isGameOver) return;
  const int level = engine::PlayerPrefs::GetInt(keys::CurrentLevel);
  if (IsPointsLevel(level)) {
    ScoreText->text = std::to_string(points) + "/" + std::to_string(TargetOf(level));
    // Every frame with new points at or above the target asks again; the success
    // dialog opens once.
    if (points >= TargetOf(level)) Invoke("AfterGameOver", 3.0f);
  }
  // Cleared at all levels, so points added several times before an Update cost one check, and a
  // reached target is not scheduled again until new points come in.
  isGameOver = false;
}

void MyGameManage::UpdatePoints(int p) {
  points += p;
  isGameOver = true;
}

void MyGameManage::AfterGameOver() {
  if (!GameDialogs::instance) {
    engine::Debug::LogError(name() + ": MyGameManage found no dialogs to open the success dialog");
    return;
  }
  GameDialogs::instance->Dia_Success();
}

}  // namespace ironvale

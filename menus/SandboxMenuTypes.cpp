#include "menus/SandboxMenuTypes.h"

#include "level/GameDialogs.h"
#include "level/MyGameManage.h"
#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/packages/fps/FpsHooks.h"

namespace ironvale {

namespace {

// The first-person framework reaches the level's dialogs, tracker and points
// mode only through these slots.
void InstallFrameworkHooks() {
  using engine::fps::GameHooks;
  GameHooks::failLevel = [] {
    if (GameDialogs* dialogs = engine::FindObjectOfType<GameDialogs>()) dialogs->Dia_Failed();
  };
  GameHooks::remainingEnemies = [] {
    ObjectiveHandler* tracker = ObjectiveHandler::instance.get();
    return tracker ? tracker->Enemies : 0;
  };
  GameHooks::reportKill = [] {
    if (ObjectiveHandler* tracker = ObjectiveHandler::instance.get()) tracker->EnemyKilled();
  };
  GameHooks::addPoints = [](int points) {
    if (MyGameManage* manage = engine::FindObjectOfType<MyGameManage>())
      manage->UpdatePoints(points);
  };
}

}  // namespace

void RegisterSandboxMenuTypes(engine::Registry& r) {
  (void)r;
  InstallFrameworkHooks();
}

}  // namespace ironvale

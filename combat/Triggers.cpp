// The trigger volumes: triggerattack, successout and EdgeClimbTriggerActivate.
#include "combat/EdgeClimbTriggerActivate.h"
#include "combat/successout.h"
#include "combat/triggerattack.h"
#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Physics.h"

namespace ironvale {

namespace {

constexpr const char* kPlayerTag = "Player";

// The player is the object owning the entering collider, tagged "Player".
bool LogAndCheckPlayer(engine::Collider* other) {
  engine::GameObject* who = other->gameObject();
  engine::Debug::Log(who->name());
  // The name is logged before this check, so other objects show up once in the log and the player
  // twice.
  if (!who->CompareTag(kPlayerTag)) return false;
  engine::Debug::Log(who->name());
  return true;
}

}  // namespace

void triggerattack::OnTriggerEnter(engine::Collider* other) { Switch(other, true); }

void triggerattack::OnTriggerExit(engine::Collider* other) { Switch(other, false); }

// Entering and leaving share this path, so both log and test the collider alike; anything but the
// player leaves fireset as it was.
void triggerattack::Switch(engine::Collider* other, bool on) {
  if (LogAndCheckPlayer(other)) fireset->SetActive(on);
}

// Keeps no record of earlier entries: each time the player comes in, one more kill is reported.
void successout::OnTriggerEnter(engine::Collider* other) {
  if (!LogAndCheckPlayer(other)) return;
  if (ObjectiveHandler::instance)
    ObjectiveHandler::instance->EnemyKilled();
  else
    engine::Debug::LogError(name() + ": successout found no objectives tracker to report to");
}

// Unlike the other two volumes, this one neither logs nor checks the tag, so whichever collider
// enters enables the target.
void EdgeClimbTriggerActivate::OnTriggerEnter(engine::Collider* /*other*/) {
  triggerToActivate->SetEnabled(true);
}

}  // namespace ironvale

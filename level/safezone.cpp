/*
 * Turns a trigger contact into an Enter call on the collider's object.
 */
#include "level/safezone.h"

#include "platform/Engine.h"
#include "platform/physics/Physics.h"

namespace ironvale {

void safezone::OnTriggerEnter(engine::Collider* other) {
  if (other) Enter(other->gameObject());
}

void safezone::Enter(engine::GameObject* other) {
  if (!other) return;
  // Copied up front, so the last log line need not touch the object after Destroy.
  const std::string who = other->name();
  engine::Debug::Log(who);
  if (!other->CompareTag("Asteroid")) return;
  engine::Debug::Log(who);
  other->SetActive(false);
  engine::Destroy(other);
  engine::Debug::Log(who);
}

}  // namespace ironvale

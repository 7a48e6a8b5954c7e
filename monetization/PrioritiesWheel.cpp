/*
 * Copies the tag of the sector that was hit into Coins_manager, with the flag string1 choosing
 * which of its two strings is filled. Only the flagged pointer schedules compare; without a
 * Coins_manager the tag is just logged.
 */
#include "monetization/PrioritiesWheel.h"

#include "monetization/Coins_manager.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"

namespace ironvale {

void PrioritiesWheel::OnTriggerEnter(engine::Collider* other) {
  if (other) SectorHit(other->tag());
}

void PrioritiesWheel::SectorHit(const std::string& tag) {
  engine::Debug::Log(tag);
  Coins_manager* cm = Coins_manager::instance.get();
  if (!cm) return;
  if (string1) {
    cm->string1 = tag;
    cm->Invoke(&Coins_manager::compare, 1.0f);
  } else {
    cm->string2 = tag;
    engine::Debug::Log("else  " + tag);
  }
}

}  // namespace ironvale

/*
 * Adds the character side of a bullet hit to the base receiver: sound first, then damage through
 * RootObject's manager, then the base's kill counting. Damage ignores the counting latch, so hits
 * that are not counted as kills still hurt.
 */
#include "combat/AS_BodyHiter.h"

#include "platform/packages/sniper/Bullet.h"
#include "platform/packages/sniper/CharacterDamageManager.h"
#include "platform/physics/Physics.h"

namespace ironvale {

void AS_BodyHiter::OnHit(const engine::RaycastHit& hit, engine::sniper::Bullet* bullet) {
  AddAudio1(hit.point);
  auto* manager =
      RootObject ? RootObject->GetComponent<engine::sniper::CharacterDamageManager>() : nullptr;
  if (manager && bullet) {
    const float damage = static_cast<float>(bullet->damage);
    const float total = damage * DamageMultiplier;
    engine::GameObject* struck = hit.collider ? hit.collider->gameObject() : gameObject();
    bool messageReaches = false;
    for (engine::GameObject* g = struck; g; g = g->ParentObject())
      if (g == manager->gameObject()) messageReaches = true;
    // With bullet damage 50 and multiplier 3, total is 150: 100 is applied here when the message
    // brings the other 50, otherwise all 150. Multiplier 1 with the message leaves 0, and the call
    // is skipped.
    const float extra = messageReaches ? total - damage : total;
    if (extra != 0.0f) manager->ApplyDamage(extra);
  }
  AS_BulletHiter::OnHit(hit, bullet);
}

}  // namespace ironvale

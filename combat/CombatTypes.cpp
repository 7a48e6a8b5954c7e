/*
 * Describes the breakables, effects, triggers and scripted firing to the type registry.
 * RegisterCombatTypes pairs a type name with a Reflect function where there is something to list,
 * and that function binds name strings to member pointers: Field for data, Op for methods. The
 * strings are separate from the C++ identifiers, so renaming a member leaves its registered name
 * unchanged.
 */
#include "combat/CombatTypes.h"

#include "combat/BreakBottle.h"
#include "combat/BreakableObject1.h"
#include "combat/DestroyObject.h"
#include "combat/EdgeClimbTriggerActivate.h"
#include "combat/PlayerController1.h"
#include "combat/PlayerFiring.h"
#include "combat/SU_Explosion.h"
#include "combat/bulletsloweffect.h"
#include "combat/successout.h"
#include "combat/triggerattack.h"
#include "platform/Registry.h"
#include "platform/media/Animation.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/Physics.h"

namespace ironvale {

namespace {

// The broken field matters most here: its default of true blocks breaking, so a target needs false
// stored through it. myTransform carries kCodeSet because the component fills it with its own
// object. ApplyDamage is listed as an Op under the same name as the message bullets send.
void ReflectBreakableObject1(engine::TypeBuilder<BreakableObject1>& t) {
  t.Field("hitPoints", &BreakableObject1::hitPoints)
      .Field("breakParticles", &BreakableObject1::breakParticles)
      .Field("Replacements", &BreakableObject1::Replacements)
      .Field("broken", &BreakableObject1::broken)
      .Field("myTransform", &BreakableObject1::myTransform, engine::kCodeSet)
      .Op("ApplyDamage", &BreakableObject1::ApplyDamage)
      .Op("DetectBroken", &BreakableObject1::DetectBroken);
}

void ReflectBreakBottle(engine::TypeBuilder<BreakBottle>& t) {
  t.Field("parts", &BreakBottle::parts);
}

void Reflectbulletsloweffect(engine::TypeBuilder<bulletsloweffect>& t) {
  t.Field("Speed", &bulletsloweffect::Speed)
      .Field("position", &bulletsloweffect::position, engine::kCodeSet)
      .Field("bullet", &bulletsloweffect::bullet)
      .Field("bulletspeed", &bulletsloweffect::bulletspeed);
}

// anim is marked kCodeSet since Start looks it up on the own object and overwrites whatever it
// held.
void ReflectDestroyObject(engine::TypeBuilder<DestroyObject>& t) {
  t.Field("anim", &DestroyObject::anim, engine::kCodeSet);
}

void ReflectSU_Explosion(engine::TypeBuilder<SU_Explosion>& t) {
  t.Field("destroyAfterSeconds", &SU_Explosion::destroyAfterSeconds);
}

void Reflecttriggerattack(engine::TypeBuilder<triggerattack>& t) {
  t.Field("fireset", &triggerattack::fireset);
}

void ReflectEdgeClimbTriggerActivate(engine::TypeBuilder<EdgeClimbTriggerActivate>& t) {
  t.Field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
}

// count is the one field here marked kCodeSet; the others are plain fields. The three methods are
// exposed as Ops under their own names.
void ReflectPlayerFiring(engine::TypeBuilder<PlayerFiring>& t) {
  t.Field("spawnPoint", &PlayerFiring::spawnPoint)
      .Field("bulletObject", &PlayerFiring::bulletObject)
      .Field("bottles", &PlayerFiring::bottles)
      .Field("Player", &PlayerFiring::Player)
      .Field("Hitmark", &PlayerFiring::Hitmark)
      .Field("count", &PlayerFiring::count, engine::kCodeSet)
      .Field("shooter", &PlayerFiring::shooter)
      .Op("shootPlayer", &PlayerFiring::shootPlayer)
      .Op("Firing", &PlayerFiring::Firing)
      .Op("MovePlayer", &PlayerFiring::MovePlayer);
}

}  // namespace

// A new component of this group needs its line here, plus a Reflect function if it has fields or
// methods to expose.
void RegisterCombatTypes(engine::Registry& r) {
  r.Component<BreakableObject1>("BreakableObject1", &ReflectBreakableObject1);
  r.Component<BreakBottle>("BreakBottle", &ReflectBreakBottle);
  r.Component<bulletsloweffect>("bulletsloweffect", &Reflectbulletsloweffect);
  r.Component<DestroyObject>("DestroyObject", &ReflectDestroyObject);
  r.Component<SU_Explosion>("SU_Explosion", &ReflectSU_Explosion);
  r.Component<triggerattack>("triggerattack", &Reflecttriggerattack);
  // Registered by name alone, with no fields or Ops listed; PlayerController1 below is handled the
  // same way.
  r.Component<successout>("successout");
  r.Component<EdgeClimbTriggerActivate>("EdgeClimbTriggerActivate",
                                        &ReflectEdgeClimbTriggerActivate);
  r.Component<PlayerFiring>("PlayerFiring", &ReflectPlayerFiring);
  r.Component<PlayerController1>("PlayerController1");
}

}  // namespace ironvale

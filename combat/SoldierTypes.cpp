/*
 * Describes the soldier, death-handler and spawner components to the type registry under string
 * names. RegisterSoldierTypes is the entry point: it hands the registry a component's name and,
 * where there are fields to list, a Reflect function that pairs field names with member pointers.
 * The strings are independent of the C++ identifiers, so renaming a member does not rename its
 * registered field. In the two spawners that count live objects, kCodeSet marks the timer their
 * own Start or Update writes.
 */
#include "combat/SoldierTypes.h"

#include "combat/BattleCenter.h"
#include "combat/Enemy.h"
#include "combat/EnemyDead.h"
#include "combat/EnemySpawner1.h"
#include "combat/FlightOnDead.h"
#include "combat/PlayerDead.h"
#include "combat/Spawner.h"
#include "combat/Spawner1.h"
#include "platform/Registry.h"

namespace ironvale {

namespace {

void ReflectEnemy(engine::TypeBuilder<Enemy>& t) {
  t.Field("GravityMult", &Enemy::GravityMult)
      .Field("Slip", &Enemy::Slip)
      .Field("fallvelocity", &Enemy::fallvelocity, engine::kCodeSet)
      .Field("moveDirection", &Enemy::moveDirection, engine::kCodeSet)
      .Field("Myself", &Enemy::Myself)
      .Field("Speed", &Enemy::Speed)
      .Field("targetPosition", &Enemy::targetPosition, engine::kCodeSet)
      .Field("timethink", &Enemy::timethink, engine::kCodeSet)
      .Field("RunPose", &Enemy::RunPose)
      .Field("IdlePose", &Enemy::IdlePose)
      .Field("state", &Enemy::state, engine::kCodeSet)
      .Field("characterController", &Enemy::characterController, engine::kCodeSet)
      .Field("DistanceToGround", &Enemy::DistanceToGround)
      .Field("isGrounded", &Enemy::isGrounded, engine::kCodeSet);
}

void ReflectEnemySpawner1(engine::TypeBuilder<EnemySpawner1>& t) {
  using S = EnemySpawner1;
  t.Field("Objectman", &S::Objectman)
      .Field("TimeSpawn", &S::TimeSpawn)
      .Field("MaxObject", &S::MaxObject)
      .Field("PlayerTag", &S::PlayerTag)
      .Field("PlayerEnter", &S::PlayerEnter)
      .Field("timetemp", &S::timetemp, engine::kCodeSet)
      .Field("indexSpawn", &S::indexSpawn, engine::kCodeSet)
      .Field("spawnList", &S::spawnList, engine::kCodeSet)
      .Field("OnActive", &S::OnActive, engine::kCodeSet)
      .Field("ObjectsNumber", &S::ObjectsNumber, engine::kCodeSet);
}

// timetemp carries kCodeSet because Start overwrites it with the current time, so a value given
// beforehand does not last. timeSpawn is a plain setting here, in seconds.
void ReflectSpawner1(engine::TypeBuilder<Spawner1>& t) {
  t.Field("Objectman", &Spawner1::Objectman)
      .Field("timetemp", &Spawner1::timetemp, engine::kCodeSet)
      .Field("timeSpawn", &Spawner1::timeSpawn)
      .Field("enemyCount", &Spawner1::enemyCount)
      .Field("radiun", &Spawner1::radiun);
}

// Here timeSpawn is the running frame counter, hence kCodeSet, and timeSpawnMax is the setting.
// Spawner1 uses the name timeSpawn for its setting, so the two lists must not be copied from one
// another.
void ReflectSpawner(engine::TypeBuilder<Spawner>& t) {
  t.Field("Objectman", &Spawner::Objectman)
      .Field("timeSpawn", &Spawner::timeSpawn, engine::kCodeSet)
      .Field("timeSpawnMax", &Spawner::timeSpawnMax)
      .Field("enemyCount", &Spawner::enemyCount)
      .Field("radiun", &Spawner::radiun);
}

void ReflectEnemyDead(engine::TypeBuilder<EnemyDead>& t) {
  t.Field("ScoreAdd", &EnemyDead::ScoreAdd);
}

void ReflectBattleCenter(engine::TypeBuilder<BattleCenter>& t) {
  t.Field("FixedFloor", &BattleCenter::FixedFloor);
}

}  // namespace

void RegisterSoldierTypes(engine::Registry& r) {
  r.Component<Enemy>("Enemy", &ReflectEnemy);
  r.Component<FlightOnDead>("FlightOnDead");
  // The second template argument names the base class, matching the C++ inheritance. PlayerDead
  // below is registered the same way but without a Reflect function.
  r.Component<EnemyDead, FlightOnDead>("EnemyDead", &ReflectEnemyDead);
  r.Component<PlayerDead, FlightOnDead>("PlayerDead");
  r.Component<EnemySpawner1>("EnemySpawner1", &ReflectEnemySpawner1);
  r.Component<Spawner1>("Spawner1", &ReflectSpawner1);
  r.Component<Spawner>("Spawner", &ReflectSpawner);
  r.Component<BattleCenter>("BattleCenter", &ReflectBattleCenter);
}

}  // namespace ironvale

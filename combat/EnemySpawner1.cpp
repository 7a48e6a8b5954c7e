#include "combat/EnemySpawner1.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/Physics.h"

namespace ironvale {

void EnemySpawner1::Start() {
  indexSpawn = engine::Random::Range(0, static_cast<int>(Objectman.size()));
  timetemp = engine::Time::time();
  if (Objectman.empty()) {
    reportedNoTemplates_ = true;
    engine::log::Error(name() + ": EnemySpawner1 has no templates to spawn");
  }
}

void EnemySpawner1::Update() {
  OnActive = false;
  engine::Transform* t = transform();
  const engine::Vector3 pos = t->position();
  const engine::Vector3 scale = t->localScale();
  if (PlayerEnter) {
    // Strictly inside the x scale: a player exactly that far away is out of range.
    engine::GameObject::FindGameObjectsWithTag(PlayerTag, players_);
    for (engine::GameObject* player : players_)
      if (engine::Vector3::Distance(player->transform()->position(), pos) < scale.x)
        OnActive = true;
    if (!OnActive) return;
  } else {
    OnActive = true;
  }

  ObjectExistCheck();
  // An empty slot stops spawning for good: the slot is only redrawn after a spawn.
  if (indexSpawn < 0 || indexSpawn >= static_cast<int>(Objectman.size())) {
    if (!reportedNoTemplates_) {
      reportedNoTemplates_ = true;
      engine::log::Error(name() + ": EnemySpawner1 has no template in slot " +
                         std::to_string(indexSpawn));
    }
    return;
  }
  engine::GameObject* chosen = Objectman[static_cast<size_t>(indexSpawn)].get();
  if (!chosen || ObjectsNumber >= MaxObject) return;

  const float now = engine::Time::time();
  if (!(now > timetemp + TimeSpawn)) return;
  timetemp = now;

  const int hx = static_cast<int>(scale.x * 0.5f);  // the cast truncates towards zero
  const int dx = engine::Random::Range(-hx, hx);
  const int dz =
      engine::Random::Range(static_cast<int>(scale.z * -0.5f), static_cast<int>(scale.z * 0.5f));
  const engine::Vector3 ground =
      DetectGround(pos + engine::Vector3{static_cast<float>(dx), 0, static_cast<float>(dz)});

  // The copy keeps its template's own orientation; it is counted against the cap.
  const engine::Quaternion facing = chosen->transform()->rotation();
  if (engine::GameObject* copy = engine::Instantiate(chosen, ground, facing))
    spawnList.emplace_back(copy);

  indexSpawn = engine::Random::Range(0, static_cast<int>(Objectman.size()));
}

void EnemySpawner1::ObjectExistCheck() {
  ObjectsNumber = 0;
  for (const auto& entry : spawnList)
    if (entry) ObjectsNumber += 1;
}

engine::Vector3 EnemySpawner1::DetectGround(const engine::Vector3& position) {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(position, engine::Vector3::down(), 1000.0f, hit)) return hit.point;
  return position;
}

}  // namespace ironvale

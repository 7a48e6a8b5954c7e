/*
 * Tops up the number of live template copies, one at a time. Each Update passes through three
 * gates in turn: a template exists, the count is below the limit, and enough time has gone by.
 * After that it picks a random offset, and TerrainFloor turns it into a spawn point using the ray
 * cast by PositionOnTerrain.
 */
#include "combat/Spawner1.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/media/Renderer.h"

namespace ironvale {

void Spawner1::Start() {
  // The spawner is a marker in the editor only.
  if (auto* r = GetComponent<engine::Renderer>()) r->SetEnabled(false);
  // Counting from here makes the first copy wait a full timeSpawn too.
  timetemp = engine::Time::time();
}

void Spawner1::Update() {
  engine::GameObject* original = Objectman.get();
  if (!original) {
    if (!reportedNoTemplate_) {
      reportedNoTemplate_ = true;
      engine::log::Error(name() + ": Spawner1 has no template to spawn");
    }
    return;
  }
  const size_t live = engine::GameObject::CountGameObjectsWithTag(original->tag());
  // The count is widened to a signed type so that a negative enemyCount compares as below zero and
  // spawns nothing, instead of converting to a huge unsigned limit.
  if (!(static_cast<long long>(live) < enemyCount)) return;

  const float now = engine::Time::time();
  if (!(now > timetemp + timeSpawn)) return;
  // Restarted only when a spawn is due, so time spent at the limit counts towards the wait and a
  // freed place can be refilled at once.
  timetemp = now;

  const engine::Vector3 pos = transform()->position();
  const int dx = engine::Random::Range(-radiun, radiun);
  const int dz = engine::Random::Range(-radiun, radiun);
  // The probe adds the spawner's height once more; the drop below makes up for it.
  const engine::Vector3 probe =
      pos + engine::Vector3{static_cast<float>(dx), pos.y, static_cast<float>(dz)};
  engine::Instantiate(original, TerrainFloor(probe), engine::Quaternion::identity());
}

engine::Vector3 Spawner1::TerrainFloor(const engine::Vector3& position) {
  const engine::RaycastHit hit = PositionOnTerrain(position + engine::Vector3{0, 100, 0});
  // With the spawner at height 10 the probe is at 20 and the ray starts at 120; ground at 3 gives
  // a spawn height of 4. On a miss the ray's start comes back, giving 121.
  return {position.x, hit.point.y + 1, position.z};
}

engine::RaycastHit Spawner1::PositionOnTerrain(const engine::Vector3& position) {
  engine::RaycastHit record;
  record.point = position;
  // A terrain only has to exist in the scene; the ray below accepts whatever it hits first.
  if (!engine::FindObjectOfType<engine::Terrain>()) {
    engine::Debug::Log("No Terrain");
    return record;
  }
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(position, engine::Vector3::down(), hit)) record = hit;
  return record;
}

}  // namespace ironvale

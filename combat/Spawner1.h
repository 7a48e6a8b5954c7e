#pragma once
// A radius spawner on terrain: keeps the number of live objects with its
// template's tag below a limit, spawning one every `timeSpawn` seconds at a random
// point of a square around itself, dropped onto the surface below.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/physics/Physics.h"

namespace ironvale {

class Spawner1 : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Objectman;  // template; its tag is what is counted
  float timetemp = 0;                         // time of the last spawn, or of start
  float timeSpawn = 3;                        // minimum seconds between spawns
  int enemyCount = 0;                         // limit on live objects with the tag
  int radiun = 0;                             // half-size of the spawn square, whole units

  void Start() override;
  void Update() override;

  // (x, first surface below position + 100 up, + 1, z).
  engine::Vector3 TerrainFloor(const engine::Vector3& position);
  // The first hit straight down from `position`; a record at `position` itself
  // when nothing is hit or the scene has no terrain ("No Terrain" in the log).
  engine::RaycastHit PositionOnTerrain(const engine::Vector3& position);

 private:
  bool reportedNoTemplate_ = false;
};

}  // namespace ironvale

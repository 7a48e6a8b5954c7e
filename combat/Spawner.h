#pragma once
// A frame-counting radius spawner: while fewer live objects than `enemyCount`
// carry its template's tag, it spawns a copy 20 units above itself every
// `timeSpawnMax` frames (10 when unset), each with a random x scale.
#include "platform/Component.h"
#include "platform/Object.h"

namespace ironvale {

class Spawner : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Objectman;  // template; its tag is what is counted
  float timeSpawn = 0;                        // frames counted since the last spawn
  int timeSpawnMax = 0;                       // frames between spawns; below 1 means 10
  float enemyCount = 0;                       // limit on live objects with the tag
  int radiun = 0;                             // half-size of the spawn square, whole units

  void Start() override;
  void Update() override;

 private:
  bool reportedNoTemplate_ = false;
};

}  // namespace ironvale

#pragma once
// An area spawner. Its object's scale is its size: the x scale is how near a
// player must be for it to work, the x and z scales give the footprint in which
// spawn points are drawn. It picks among several templates, keeps its own live
// copies under a cap and puts each copy on the ground below its spawn point.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace ironvale {

class EnemySpawner1 : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> Objectman;  // templates to copy
  float TimeSpawn = 3;                                     // minimum seconds between spawns
  int MaxObject = 10;                                      // cap on this spawner's live copies
  std::string PlayerTag = "Player";
  bool PlayerEnter = true;  // work only while a player is within range
  float timetemp = 0;       // time of the last spawn, or of start
  int indexSpawn = 0;       // slot of the next template
  // Copies made here; removed ones stay as empty references.
  std::vector<engine::Ref<engine::GameObject>> spawnList;
  bool OnActive = false;
  int ObjectsNumber = 0;  // live entries of spawnList

  void Start() override;
  void Update() override;

  void ObjectExistCheck();
  // The first surface up to 1000 units straight below `position`, or `position`
  // itself when there is none.
  engine::Vector3 DetectGround(const engine::Vector3& position);

 private:
  bool reportedNoTemplates_ = false;
  std::vector<engine::GameObject*> players_;  // kept between frames: no allocation per frame
};

}  // namespace ironvale

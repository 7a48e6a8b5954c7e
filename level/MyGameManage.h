#pragma once
// The points mode of the first mission's levels 1-10: places the player at the
// level's start point, keeps the running score against the level's target and
// asks for the success dialog 3 s after the target is reached.
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class Text;
}

namespace ironvale {

class MyGameManage : public engine::Component {
 public:
  // The points mode of the current scene.
  static inline engine::Ref<MyGameManage> ins;

  bool isGameOver = false;  // points were added since the last frame (despite the name)
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> locations;  // children 0-9: start points of levels 1-10
  int points = 0;
  engine::Ref<engine::Text> ScoreText;  // "points/target"

  // Target of a points level 1-10; 0 for any other level.
  static int TargetOf(int level);

  void Awake() override;
  void Start() override;
  void Update() override;

  void UpdatePoints(int p);
  void AfterGameOver();
};

}  // namespace ironvale

#pragma once
// Dresses the first mission's level scene for the stored "CurrentLevel" when the
// scene loads: the level's environment, task statement, own objects and sky.
// Levels 1-10 are points levels, 11-24 bottle-shooting levels.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/media/Assets.h"
#include "platform/media/Material.h"

namespace engine {
class Text;
}

namespace ironvale {

class LevelManger : public engine::Component {
 public:
  // The most recently started set-up.
  static inline engine::Ref<LevelManger> Inatance;

  std::vector<engine::Material> skybox;                       // slots 0-4
  std::vector<engine::Ref<engine::GameObject>> ActiveLevels;  // slot = level - 1, 24 entries
  engine::Ref<engine::Text> textStatment;
  engine::AudioClip clip;
  std::vector<engine::Ref<engine::GameObject>> Environments;  // templates, slots 0-4
  int totalenemies = 0;  // the tracker's enemy count, copied in the first frame
  bool totalcheck = false;

  // The task statement of level 1-24; empty for any other level.
  static std::string StatementOf(int level);
  // Environment slot of level 1-24; -1 for any other level.
  static int EnvironmentSlotOf(int level);

  void Awake() override;
  void Start() override;
  void Update() override;

  void StartGame();
  void Active_Levels();
  void playSound();
};

}  // namespace ironvale

#pragma once
// The mode selection screen, between the main menu and the level selection
// screens: the weather buttons store the environment of the coming level, the
// Missions button opens the mission list (up to three entries unlocked from the
// stored progress), and Free Battle starts the level scene "GamePlay" at once.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/media/Assets.h"

namespace engine {
class GameObject;
}

namespace ironvale {

class MissionSelection : public engine::Component {
 public:
  engine::AudioClip buttonSound;
  engine::Ref<engine::GameObject> loading;  // hidden at scene start
  engine::Ref<engine::GameObject> bg;
  engine::Ref<engine::GameObject> scroll;  // the mission list, hidden at scene start
  engine::Ref<engine::GameObject> btns;    // weather and navigation buttons
  engine::Ref<engine::GameObject> missions;
  engine::Ref<engine::GameObject> freebattle;
  // Mission entries, each carrying a button; the first levelOpen are unlocked.
  std::vector<engine::Ref<engine::GameObject>> levelsContent;

  // Set by code: unlocked mission entries, 1-3.
  int levelOpen = 0;
  // Scene name last requested through ChangeScene.
  static std::string levelLoaded;

  // Free Battle waits this long (game time) behind the loading panel.
  static constexpr float kFreeBattleDelay = 10.0f;

  void Awake() override;
  void Start() override;
  void Update() override;

  void SelectWeather(int sneneNumber);
  void Missions();
  void FreeBattle();
  void ChangeScene(std::string sceneName);
  void OnBtnBack();
  // Delayed by name from OnLoading1.
  void NextScene();

 private:
  void OnLoading1();
  void ClickSound();
};

}  // namespace ironvale

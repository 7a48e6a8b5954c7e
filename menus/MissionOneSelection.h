#pragma once
// The first mission's level selection screen (build index 3, directly after the
// mode selection). A level button records the chosen level twice: the stored
// "CurrentLevel" (1-10) for the level set-up and the global level index for the
// timer, the objectives and analytics. It then shows the loading panel, whose
// bar, percentage and three circles animate, and loads the first mission's
// level scene (build index 4) five seconds later.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class GameObject;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace ironvale {

class MissionOneSelection : public engine::Component {
 public:
  engine::Ref<engine::GameObject> back;     // screen content hidden while loading
  engine::Ref<engine::GameObject> loading;  // holds the bar, the text and the circles
  engine::Ref<engine::GameObject> button_back;
  // Set by code: unlocked levels, 1-10.
  int levelOpen = 0;
  engine::Ref<engine::Slider> loadingSlider;  // 0-1
  float LoadingCircleSpeed = 300.0f;          // degrees per second
  // The circles follow the scaled game clock (true) or real time (false).
  bool useTimeScale = false;
  engine::Ref<engine::RectTransform> LoadingCircle;
  engine::Ref<engine::RectTransform> LoadingCircle1;
  engine::Ref<engine::RectTransform> LoadingCircle2;
  // The loading animation runs. Never cleared: on a later visit in the same run
  // the bar and circles keep going behind the hidden loading panel.
  static bool loadcheck;
  // The ten level buttons in level order; child 0 of each is its lock overlay.
  std::vector<engine::Ref<engine::GameObject>> levelsContent;
  // Argument of the last ChangeScene.
  static std::string levelLoaded;
  engine::Ref<engine::Text> LoadingText;  // percentage

  static constexpr float kLoadDelay = 5.0f;    // game time behind the loading panel
  static constexpr float kBarFillRate = 0.1f;  // bar per second of game time
  static constexpr int kLevelSceneIndex = 4;   // the first mission's level scene

  void Start() override;
  void Update() override;

  // sceneName: the level number "1"-"10", set on each level button.
  void ChangeScene(std::string sceneName);
  // temp: the global level index, set on each level button.
  void setGlobalIndex(int temp);
  void OnBtnBack();
  // Delayed by name from ChangeScene.
  void waiting();

  // The frame's scaled delta time with useTimeScale, else the real-time delta.
  float DeltaTime() const;

 private:
  void OnLoading();
  void AnimateLoading();
};

}  // namespace ironvale

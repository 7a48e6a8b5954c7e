#pragma once
// What the second, third and fourth missions' level selection screens share:
// ten level buttons, the first N unlocked from the mission's stored progress, a
// click sound on every button, and a level button that hides the screen behind
// its loading panel and loads the level scene "GamePlay" ten seconds later.
// The screens differ only in their progress key, log line, level indices and
// how far back their Back button steps in the build order.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/media/Assets.h"

namespace engine {
class GameObject;
}

namespace ironvale {

class LevelSelectionFamily : public engine::Component {
 public:
  engine::Ref<engine::GameObject> loading;  // loading panel
  engine::Ref<engine::GameObject> back;     // screen content hidden while loading
  engine::Ref<engine::GameObject> backBtn;
  engine::AudioClip buttonSound;
  // Set by code: unlocked levels, 1-10.
  int levelOpen = 0;
  // The ten level buttons; child 0 of each is its lock overlay.
  std::vector<engine::Ref<engine::GameObject>> levelsContent;

  static constexpr float kLoadDelay = 10.0f;  // game time behind the loading panel

  void Start() override;
  void Update() override;

  void OnBtnLevel1() { OnBtnLevel(1); }
  void OnBtnLevel2() { OnBtnLevel(2); }
  void OnBtnLevel3() { OnBtnLevel(3); }
  void OnBtnLevel4() { OnBtnLevel(4); }
  void OnBtnLevel5() { OnBtnLevel(5); }
  void OnBtnLevel6() { OnBtnLevel(6); }
  void OnBtnLevel7() { OnBtnLevel(7); }
  void OnBtnLevel8() { OnBtnLevel(8); }
  void OnBtnLevel9() { OnBtnLevel(9); }
  void OnBtnLevel10() { OnBtnLevel(10); }
  void OnBtnBack();
  // Delayed by name from a level button.
  void NextScene();

  // How one screen of the family differs from the others.
  struct Settings {
    const char* progressKey;  // stored count of unlocked levels
    const char* logPrefix;    // written with the count when the screen starts
    int mission;              // 2-4: its level buttons store that mission's global indices
    int backStep;             // build indices back from this screen
  };
  const Settings& settings() const { return settings_; }

 protected:
  explicit LevelSelectionFamily(Settings s) : settings_(s) {}

 private:
  void OnBtnLevel(int button);
  void OnLoading();
  void ClickSound();

  Settings settings_;
};

}  // namespace ironvale

#pragma once
// The level scene's controller of play: holds the scene frozen behind the Play
// button, starts play, turns Pause, Resume, Restart, Main and Next into calls on
// the dialogs plus analytics events, relays success and failure with short
// delays, runs the alternative-ads cycle and records the rating answers.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/media/Assets.h"

namespace engine {
class GameObject;
}

namespace ironvale {

class GameManager1 : public engine::Component {
 public:
  // The play controller of the current level scene.
  static engine::Ref<GameManager1> instance;

  engine::Ref<engine::GameObject> PlayButton;
  engine::Ref<engine::GameObject> AttemptImage;
  engine::Ref<engine::GameObject> CAdd;
  engine::AudioClip buttonSound;
  bool GamePlayed = false;  // set by code: play has started
  int addcall = 0;          // set by code: runs of the alternative-ads cycle
  engine::Ref<engine::GameObject> obj1;
  bool restart = false;  // set by code: a restart was requested
  engine::Ref<engine::GameObject> cf2;
  engine::Ref<engine::GameObject> guide;
  engine::Ref<engine::GameObject> ContinueBtn;

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

  void StratGameAfterIntro();
  void StartGame();
  void StartTheGamePlay();
  engine::Routine hhide();
  void HideAttempts();

  void OnFailAfter(float time);
  void OnFail();
  void OnSuccess();
  void OnSuccessAfter();
  void OnSuccessAfter(bool NoNext);

  void OnTapPause();
  void OnTapResume();
  void OnTapRestart();
  void OnTapMain();
  void OnTapNext();

  void OnRated();
  void OnLater();
  void OnSuccessRate();

  void ShowAltAdds();
  void ShowAltAddsAfter();
  void closeCAdds();

 private:
  engine::Routine StartRoutine();
};

}  // namespace ironvale

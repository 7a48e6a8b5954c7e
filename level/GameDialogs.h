#pragma once
// The level scene's modal panels: success, failure (also time-up), pause, the
// commercial break and the loading panel. Each outcome opens at most once per
// scene load; Next is where the first mission's next level is unlocked and loaded
// (in the scene the other missions share, it goes to the mission's next level).
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/media/Assets.h"

namespace engine {
class GameObject;
}

namespace ironvale {

class GameDialogs : public engine::Component {
 public:
  // The dialogs of the current level scene.
  static engine::Ref<GameDialogs> instance;
  // Set by the play controller's OnRated; the next commercial break consumes it.
  static bool rateUsFlag;

  engine::Ref<engine::GameObject> successPanel;
  engine::Ref<engine::GameObject> failedPanel;
  engine::Ref<engine::GameObject> pausedPanel;
  engine::Ref<engine::GameObject> GameControls;  // optional: every use checks it
  engine::Ref<engine::GameObject> commercialpanel;
  engine::Ref<engine::GameObject> LoadingPannel;
  // True once a success or failure dialog has opened.
  static bool isGameOver;
  engine::Ref<engine::GameObject> PauseBtn;
  engine::Ref<engine::GameObject> mobileControls;
  engine::AudioClip lvlComplete;
  engine::AudioClip lvlFail;
  engine::AudioClip buttonSound;
  engine::Ref<engine::GameObject> RccCanvas;  // the in-play HUD canvas
  // Set by code: a success or failure dialog has opened in this scene.
  bool diaCalled = false;
  // Optional: the flight HUD's touch controls of a scene that also has the plane
  // rig. They go with the other in-play controls and ShowUI brings them back; in
  // a level without the plane its HUD is off, so they stay unseen there.
  engine::Ref<engine::GameObject> FlightControls;

  void Awake() override;
  void Start() override;

  void ClearUI();
  void ShowUI();
  void Dia_Success();
  void Dia_Failed();
  void Dia_TimesUp();
  void Dia_Paused();
  void Dia_Resume();
  void Btn_Resume();
  void Dia_CommercialBreak();
  void ShowAdd();
  void PlayGame();
  void HideBanner();
  engine::Routine delayGp();
  engine::Routine delaySel();
  void Btn_Main();
  void Btn_Restart();
  void Btn_Next();
  void resetLevel();

 private:
  // Next in the scene the second to fourth missions share: the mission's next
  // level in the same scene, or after its last level its level selection. The
  // first mission's "CurrentLevel" and "LevelOpen" are not touched there.
  void NextInSharedScene();
  // Once on this object's own audio source; an object without one stays silent.
  void PlayClip(const engine::AudioClip& clip);
};

}  // namespace ironvale

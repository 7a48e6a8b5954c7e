#pragma once
// The main-menu screen: Play and Continue go on to the mode selection (the next
// build index), Rate and More games open the store pages through the ads facade,
// and Exit asks for confirmation in a dialog before quitting. Every button but
// Continue reports an analytics event.
//
// The three static flags belong to the shared game state and outlive the scene.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/media/Assets.h"

namespace engine {
class GameObject;
}

namespace ironvale {

class MainMenu : public engine::Component {
 public:
  // Nothing reads these; the character-selection screen sets mainmenufirst on start.
  static inline bool ads = false;
  static inline bool mainmenufirst = true;
  static inline bool adsalternative = true;

  engine::Ref<engine::GameObject> dialogexit;  // confirm-exit dialog, hidden at start
  engine::Ref<engine::GameObject> play;
  engine::Ref<engine::GameObject> feedback;  // the Rate button
  engine::Ref<engine::GameObject> exitbt;
  engine::AudioClip buttonSound;

  void Play();
  void Continue();
  void FeedBack();
  void moreapps();
  void Exit();
  void ButtonYes();
  void ButtonNo();

 private:
  // Once on this object's own audio source; an object without one stays silent.
  void ClickSound();
  // Menu state (true) or confirm-exit state (false).
  void ShowMenuButtons(bool on);
};

}  // namespace ironvale

#pragma once
// First-person play with a mouse and a keyboard. While the level runs for the
// player the cursor is captured and mouse motion turns the view (the platform's
// "Mouse X" / "Mouse Y"); it is let go whenever the game stops for the player
// (the Play button waiting, a pause, a dialog, an ad break's loading panel) and
// captured again when play goes on, or by a click into the view. Escape and P
// press the scene's own pause button, or its resume button while paused, so the
// keys take exactly the steps the buttons take. A free cursor's clicks belong to
// the UI: the mouse buttons hold none of their bound names then. The platform's
// fire button reads as `fireAs` (the name the scene's gun fires on) while this
// component runs. Phones have none of this.
#include <set>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace ironvale {

class DesktopControls : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pauseButton;   // the HUD's pause button
  engine::Ref<engine::GameObject> resumeButton;  // the pause panel's resume button
  // Shown objects that stop play for the player: no capture while one is active.
  std::vector<engine::Ref<engine::GameObject>> blockers;
  // The level's Play button: nothing is captured before it has come and gone.
  engine::Ref<engine::GameObject> startButton;
  // While this object is active it takes the P key itself (the flight HUD does).
  engine::Ref<engine::GameObject> pKeyOwner;
  std::string fireButton = "Fire1";  // the platform button the left click holds
  std::string fireAs = "Fire1";      // what the game reads it as while captured

  bool captured() const { return captured_; }

  // A screen that needs the pointer while it shows (the settings panel, made at
  // run time, so no scene can list it as a blocker) keeps the cursor free until it
  // lets go.
  static void KeepCursorFree(const void* owner, bool on);

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool Playing() const;
  void Capture(bool on);
  static inline std::set<const void*> keptFree_;
  bool captured_ = false;
  bool wasPlaying_ = false;
  bool letGo_ = false;
  bool seenStart_ = false;
  bool resumeNext_ = false;
  bool started_ = false;  // the Play button has come and gone  // Escape freed the cursor where
                          // there was no pause to take
};

}  // namespace ironvale

#pragma once
// The pressed look of an on-screen button: while a finger rests on the button's
// picture its Image takes pressedColor, and gets its own colour back when the
// finger lifts or slides off, so the player sees which control took the touch.
#include "platform/Component.h"
#include "platform/Math.h"

namespace ironvale {

class PressedLook : public engine::Component {
 public:
  engine::Color pressedColor{0.55f, 0.55f, 0.55f, 1};

  void Awake() override;
  void OnDisable() override;
  void Update() override;

  bool pressed() const { return pressed_; }

  static void Reflect(engine::TypeBuilder<PressedLook>& t);

 private:
  void Show(bool on);
  engine::Color normal_;
  bool pressed_ = false;
};

}  // namespace ironvale

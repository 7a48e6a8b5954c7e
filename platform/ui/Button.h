#pragma once
// A push button: a click (press and release on it) runs onClick while the button
// is interactable. It catches the pointer with its own Graphic if it has one,
// otherwise with its rectangle.
//
// While a pointer holds an interactable button (pressed on it and still over it)
// the button and everything under it is drawn pressed: tinted by pressedColor,
// shrunk by pressedScale about the button's centre, and its own Image showing
// pressedSprite when one is set. Only the drawing changes; the rectangle the
// pointer hits stays where it is.
#include <functional>

#include "platform/Math.h"
#include "platform/media/Assets.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent onClick;
  Color pressedColor{0.82f, 0.82f, 0.82f, 1};
  float pressedScale = 0.96f;
  Sprite pressedSprite;

  void AddListener(std::function<void()> fn) { onClick.AddListener(std::move(fn)); }
  // Runs onClick now (no interactable check; callers decide).
  void Press();
  // Presses of this button so far.
  int clickCount() const { return clicks_; }

  void OnPointerClick(const PointerEventData& e) override;

 private:
  int clicks_ = 0;
};

}  // namespace engine

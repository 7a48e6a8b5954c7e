#pragma once
// A push button: a click (press and release on it) runs onClick while the button
// is interactable. It catches the pointer with its own Graphic if it has one,
// otherwise with its rectangle.
#include <functional>

#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent onClick;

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

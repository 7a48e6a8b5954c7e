/*
 * Counts a press before running onClick, so listeners already see it in clickCount().
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::Press() {
  ++clicks_;
  onClick.Invoke(this, "onClick");
}

void Button::OnPointerClick(const PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) Press();
}

}  // namespace engine

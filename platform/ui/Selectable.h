#pragma once
// Base of the UI controls (Button now; sliders and scrollbars build on it).
#include "platform/Component.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;
  // `interactable`, and no CanvasGroup above it switches interaction off.
  bool IsInteractable() const;
};

}  // namespace engine

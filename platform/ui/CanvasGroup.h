#pragma once
// Fades and switches off a whole UI subtree: its alpha multiplies the colours
// below it, `interactable` false makes the controls below it inert (they still
// catch the pointer), `blocksRaycasts` false lets the pointer pass through them.
// Nested groups combine unless `ignoreParentGroups` is set.
#include "platform/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace engine

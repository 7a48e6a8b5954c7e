#pragma once
// Keeps the on-screen controls clear of a phone's notch and rounded corners: the
// element is stretched over its parent less a margin on every edge, a fraction of
// the screen's short side (0.04: about 29 pixels on a 720-pixel-high screen),
// whatever the canvas scale. Controls placed inside it stay inside the safe area.
#include "platform/Component.h"

namespace ironvale {

class SafeArea : public engine::Component {
 public:
  float margin = 0.04f;  // of the screen's short side, on each edge

  void Awake() override;
  void LateUpdate() override;

  // The margin in UI units of the element's canvas for the current screen.
  float MarginUnits() const;

  static void Reflect(engine::TypeBuilder<SafeArea>& t);

 private:
  void Fit();
};

}  // namespace ironvale

#pragma once
// A hint text that tells the player the controls of the device in hand: the
// scene's text (or `phoneText`) on a phone, `desktopText` on a desktop, where
// there is nothing to drag or tap.
#include <string>

#include "platform/Component.h"

namespace ironvale {

class ControlsHint : public engine::Component {
 public:
  std::string phoneText;    // empty: the Text's own text
  std::string desktopText;  // empty: the Text's own text

  void Awake() override;
};

}  // namespace ironvale

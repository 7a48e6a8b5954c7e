#pragma once
// Keeps the flight HUD's on-screen stick only where the screen is touched to fly
// (a mobile platform). The stick publishes the "Horizontal" and "Vertical" axes the
// plane steers by, and a registered stick owns those names even at rest; on a
// desktop the keyboard or a gamepad drive the same names, so there the stick's
// object is switched off when it wakes and the platform's axes reach the plane.
#include "platform/Component.h"

namespace ironvale {

class PlaneTouchStick : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace ironvale

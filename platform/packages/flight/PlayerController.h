#pragma once
// The player's aircraft weapons input: while Active, the fire button fires the
// weapon controller's current launcher and the switch button steps to the next
// one. The HUD switches Active off while its pause screen is up.
#include <string>

#include "platform/Component.h"

namespace engine::flight {

class WeaponController;

class PlayerController : public engine::Component {
 public:
  bool Active = true;
  std::string FireButton = "Fire1";
  std::string SwitchButton = "Fire2";

  void Update() override;
  // The weapon controller on the same object (null when none).
  WeaponController* weapons() const;
};

}  // namespace engine::flight

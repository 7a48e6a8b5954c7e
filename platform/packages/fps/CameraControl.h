#pragma once
// On the main camera: names the player object (the pause menu finds the player
// through it) and tilts the view with "Mouse Y" while the player plays.
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine::fps {

class FPSPlayer;

class CameraControl : public Component {
 public:
  Ref<GameObject> playerObj;
  float lookSpeed = 2.0f;  // degrees per unit of "Mouse Y"
  float minPitch = -80.0f;
  float maxPitch = 80.0f;
  // Set by code.
  float pitch = 0.0f;

  // The player component on playerObj; nullptr when there is none.
  FPSPlayer* player() const;
  void Start() override;
  void Update() override;
};

}  // namespace engine::fps

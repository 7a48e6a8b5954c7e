/*
 * Start records the speeds the scene gave to whichever look components it finds, then Update
 * scales them by the stored settings. Update multiplies the recorded speeds, not the current ones,
 * so repeated changes do not compound.
 */
#include "controls/LookSettings.h"

#include "platform/Engine.h"
#include "platform/packages/fps/CameraControl.h"
#include "platform/packages/fps/FPSPlayer.h"
#include "platform/packages/sniper/FPSController.h"
#include "state/PlayerSettings.h"

namespace ironvale {

void LookSettings::Start() {
  kit_ = GetComponent<engine::sniper::FPSController>();
  player_ = GetComponent<engine::fps::FPSPlayer>();
  camera_ = GetComponentInChildren<engine::fps::CameraControl>(true);
  if (!kit_ && !player_ && !camera_)
    engine::Debug::LogError(name() + ": LookSettings finds no look controller on its player");
  if (kit_) kitX_ = kit_->sensitivityX, kitY_ = kit_->sensitivityY;
  if (player_) playerSpeed_ = player_->lookSpeed;
  if (camera_) cameraSpeed_ = camera_->lookSpeed;
  seen_ = PlayerSettings::Changes() - 1;  // the stored values apply at once
  Update();
}

void LookSettings::Update() {
  if (seen_ == PlayerSettings::Changes()) return;
  seen_ = PlayerSettings::Changes();
  const float s = PlayerSettings::LookSensitivity();
  const float y = PlayerSettings::InvertY() ? -s : s;
  // With sensitivity 2 and inversion on, recorded speeds of 3 and 5 become 6 and -10.
  if (kit_) kit_->sensitivityX = kitX_ * s, kit_->sensitivityY = kitY_ * y;
  if (player_) player_->lookSpeed = playerSpeed_ * s;
  // The camera takes the signed factor and the player the plain one, so inversion flips only the
  // camera's speed.
  if (camera_) camera_->lookSpeed = cameraSpeed_ * y;
}

}  // namespace ironvale

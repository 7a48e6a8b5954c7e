#pragma once
// Fades the screen to black through a full-screen UI image and then loads the
// active scene again. Made by FPSPlayer::RestartMap; counts real time, so a frozen
// game still fades.
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class Image;
}

namespace engine::fps {

class LevelLoadFade : public Component {
 public:
  float fadeLength = 1.0f;  // seconds of real time
  // Set by code.
  float alpha = 0.0f;
  bool loadRequested = false;

  // Starts the fade on a fresh object of the active scene (one at a time).
  static LevelLoadFade* Begin(float fadeLength);

  void Awake() override;
  void Update() override;

 private:
  Ref<Image> image_;
};

}  // namespace engine::fps

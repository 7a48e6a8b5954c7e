#pragma once
// A short-lived sound at a hit: when it starts it plays one clip of Sounds, picked
// at random, once on the object's sound source (added when missing).
#include <vector>

#include "platform/Component.h"
#include "platform/media/Assets.h"

namespace engine::sniper {

class SoundOnHit : public Component {
 public:
  std::vector<AudioClip> Sounds;

  void Start() override;
};

}  // namespace engine::sniper

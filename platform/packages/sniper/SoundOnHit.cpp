/*
 * Plays its clip from Start, so a spawned hit effect carrying it needs no further call.
 */
#include "platform/packages/sniper/SoundOnHit.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/media/AudioSource.h"

namespace engine::sniper {

void SoundOnHit::Start() {
  if (Sounds.empty()) return;
  auto* source = GetComponent<AudioSource>();
  if (!source) {
    source = gameObject()->AddComponent<AudioSource>();
    source->playOnAwake = false;
  }
  // Relies on the upper bound being left out: 3 clips give 0, 1 or 2.
  const int pick = Random::Range(0, static_cast<int>(Sounds.size()));
  source->PlayOneShot(Sounds[static_cast<size_t>(pick)]);
}

}  // namespace engine::sniper

#pragma once
// The sniper kit's bullet-hit receiver with the game's kill counting: a counted
// hit reports one kill and leaves a decal; further hits on any receiver are not
// counted until the latch is re-armed (the objectives tracker does that 3 s after
// every kill report).
#include <vector>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/media/Assets.h"
#include "platform/packages/sniper/HitReceiver.h"

namespace ironvale {

class AS_BulletHiter : public engine::sniper::HitReceiver {
 public:
  // ParticleHit comes first, from the kit's receiver.
  engine::Ref<engine::GameObject> RootObject;  // defaults to the root of the own hierarchy
  engine::Ref<engine::GameObject> DecayFX;     // decal template; optional
  float DecayDuration = 10.0f;
  std::vector<engine::AudioClip> Sounds;
  std::vector<engine::AudioClip> Sounds1;

  // Whether the next bullet hit on any receiver is counted as a kill. Shared by
  // all receivers and kept for the whole run: a scene load does not re-arm it.
  static inline bool chek = true;

  void Awake() override;
  void OnHit(const engine::RaycastHit& hit, engine::sniper::Bullet* bullet) override;

  // A "SoundHit" object at the point playing one random clip of Sounds
  // (AddAudio1: of Sounds1), removed after 3 s.
  void AddAudio(engine::Vector3 point);
  void AddAudio1(engine::Vector3 point);
  // check() one second later.
  void Setcheck();
  void check();

 private:
  void PlayAt(engine::Vector3 point, const std::vector<engine::AudioClip>& clips);
};

}  // namespace ironvale

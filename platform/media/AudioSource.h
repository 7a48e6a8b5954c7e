#pragma once
// A sound source. Headless, nothing is heard: every play, one-shot and stop is
// traced as kind "audio" ({"object", "clip", "mode": "play"|"loop"|"once"|"stop"})
// and kept in a small history, and the source keeps its play state (a clip of
// known length ends by itself; one of unknown length plays until stopped).
#include <deque>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/media/Assets.h"
#include "platform/media/AudioMix.h"

namespace engine {

struct AudioEvent {
  std::string clip;
  std::string mode;  // "play", "loop", "once", "stop"
  float volume = 1;
  float pitch = 1;
  int frame = 0;
};

class AudioSource : public Component {
 public:
  AudioClip clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  float spatialBlend = 0.0f;  // 0 = 2D, 1 = 3D
  // Which volume of the mix applies (scene field "group": "Music" for the level music).
  AudioGroup group = AudioGroup::Effects;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
  // A one-shot sound at a point, from no particular source ("One shot audio").
  static void PlayClipAtPoint(const AudioClip& oneShot, const Vector3& position,
                              float volume = 1.0f);

  // What is heard: volume x the mix's master x the group's gain (0 when muted).
  float effectiveVolume() const { return mute ? 0.0f : volume * AudioMix::Gain(group); }

  bool isPlaying() const { return playing_ && !paused_; }
  // Seconds into the clip being played.
  float time() const { return time_; }

  // The last events of this source, oldest first.
  const std::deque<AudioEvent>& history() const { return history_; }
  static constexpr size_t kHistoryLength = 32;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Record(const std::string& clipName, const char* mode, float vol);

  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  std::deque<AudioEvent> history_;
};

}  // namespace engine

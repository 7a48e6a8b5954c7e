#pragma once
// The sound mixer, free of any audio device: decoded clips, voices (one-shot or
// looped, volume, pitch as playback rate) mixed into a stereo float buffer. The
// window's audio callback calls Mix; tests call it directly.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::backend {

// A decoded clip: interleaved float samples, 1 or 2 channels.
struct ClipData {
  int rate = 44100;
  int channels = 1;
  std::vector<float> samples;
  size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// A mono or stereo clip file (PCM WAV and the rest libsndfile reads, through
// platform/media/SoundFile.h). False with a reason for anything else.
bool DecodeWav(const std::vector<uint8_t>& bytes, ClipData& out, std::string& error);

class Mixer {
 public:
  explicit Mixer(int outputRate) : rate_(outputRate) {}

  // Starts a voice; returns its id (never 0).
  int Play(std::shared_ptr<const ClipData> clip, float volume, float pitch, bool loop);
  void Stop(int voice);
  void SetVolume(int voice, float volume);
  void SetPitch(int voice, float pitch);
  bool IsPlaying(int voice) const;
  int voiceCount() const;
  // The volume of every voice, by id (for checks of what is heard).
  std::vector<float> Volumes() const;
  void StopAll();

  // Writes `frames` stereo frames (2 floats each), clamped to -1..1. Finished
  // one-shots are dropped; looped voices wrap.
  void Mix(float* out, int frames);

 private:
  struct Voice {
    std::shared_ptr<const ClipData> clip;
    float volume = 1, pitch = 1;
    bool loop = false;
    double pos = 0;  // in clip frames
  };
  int rate_;
  mutable std::mutex mutex_;
  std::map<int, Voice> voices_;
  int nextId_ = 1;
};

}  // namespace engine::backend

/*
 * Decodes clips and sums the playing voices into one stereo buffer. DecodeWav fills a ClipData,
 * Play wraps it in a voice that shares ownership, and each Mix call moves that voice along until
 * it ends or is stopped. SDL runs Mix on its audio thread while the game calls the other methods,
 * so the voice table and the id counter are touched only under mutex_.
 */
#include "platform/backend/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/media/SoundFile.h"

namespace engine::backend {

bool DecodeWav(const std::vector<uint8_t>& b, ClipData& out, std::string& error) {
  DecodedSound sound;
  if (!DecodeSound(b.data(), b.size(), sound, error)) return false;
  // The mix reads one or two channels, at rates a sound card plays.
  if (sound.channels != 1 && sound.channels != 2) {
    error = "only mono or stereo clips play";
    return false;
  }
  if (sound.rate < 1000 || sound.rate > 192000) {
    error = "the clip's rate is outside 1000 to 192000 Hz";
    return false;
  }
  // Written only after both checks, so a rejected clip leaves the caller's data as it was.
  out.rate = sound.rate;
  out.channels = sound.channels;
  out.samples = std::move(sound.samples);
  return true;
}

int Mixer::Play(std::shared_ptr<const ClipData> clip, float volume, float pitch, bool loop) {
  std::lock_guard<std::mutex> lock(mutex_);
  const int id = nextId_++;
  // Storing an empty clip would also make a looped voice wrap by a length of 0, which gives NaN.
  if (!clip || clip->frames() == 0) return id;  // nothing to hear; the id is already done
  voices_[id] = Voice{std::move(clip), volume, pitch, loop, 0.0};
  return id;
}

void Mixer::Stop(int voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.erase(voice);
}

void Mixer::StopAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.clear();
}

void Mixer::SetVolume(int voice, float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void Mixer::SetPitch(int voice, float pitch) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

bool Mixer::IsPlaying(int voice) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_.count(voice) > 0;
}

std::vector<float> Mixer::Volumes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<float> out;
  for (const auto& [id, v] : voices_) out.push_back(v.volume);
  return out;
}

int Mixer::voiceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(voices_.size());
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    const ClipData& c = *v.clip;
    const double len = static_cast<double>(c.frames());
    // A negative pitch would play backwards; clips here only play forwards.
    const double step = std::max(0.0f, v.pitch) * c.rate / static_cast<double>(rate_);
    bool done = false;
    for (int f = 0; f < frames; ++f) {
      if (v.pos >= len) {
        if (!v.loop) {
          done = true;
          break;
        }
        // Keeps the fraction, so a loop stays in step: position 100.5 in a 100-frame clip becomes
        // 0.5.
        v.pos = std::fmod(v.pos, len);
      }
      // Linear interpolation between neighbouring frames (the next wraps on a loop).
      const size_t i0 = static_cast<size_t>(v.pos);
      size_t i1 = i0 + 1;
      // The last frame of a one-shot has no successor and blends with itself.
      if (i1 >= c.frames()) i1 = v.loop ? 0 : i0;
      const float t = static_cast<float>(v.pos - static_cast<double>(i0));
      for (int ch = 0; ch < 2; ++ch) {
        // A mono clip feeds its one channel to both sides.
        const size_t src = c.channels == 2 ? static_cast<size_t>(ch) : 0;
        const float a = c.samples[i0 * c.channels + src];
        const float b = c.samples[i1 * c.channels + src];
        out[2 * f + ch] += (a + (b - a) * t) * v.volume;
      }
      // A 22050 Hz clip at pitch 1 into 44100 Hz output moves 0.5 frames each time.
      v.pos += step;
    }
    if (done)
      it = voices_.erase(it);
    else
      ++it;
  }
  // Clamped after all voices are summed, since opposite signs may still cancel: 0.7 + 0.7 - 0.6
  // stays 0.8.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine::backend

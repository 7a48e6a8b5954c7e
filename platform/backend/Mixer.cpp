#include "platform/backend/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::backend {

namespace {
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace

bool DecodeWav(const std::vector<uint8_t>& b, ClipData& out, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file";
    return false;
  }
  int channels = 0, bits = 0, rate = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const uint32_t size = U32(&b[at + 4]);
    const size_t body = at + 8;
    if (size > b.size() - body) {
      error = "a chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
      if (U16(&b[body]) != 1) {
        error = "only PCM WAV files play";
        return false;
      }
      channels = U16(&b[body + 2]);
      rate = static_cast<int>(U32(&b[body + 4]));
      bits = U16(&b[body + 14]);
      haveFormat = true;
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      if (!haveFormat || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
          rate < 1000 || rate > 192000) {
        error = "only 8 or 16 bit mono or stereo PCM plays";
        return false;
      }
      const size_t bytesPer = static_cast<size_t>(bits / 8);
      const size_t n = size / bytesPer;
      out.rate = rate;
      out.channels = channels;
      out.samples.resize(n - n % static_cast<size_t>(channels));
      for (size_t i = 0; i < out.samples.size(); ++i) {
        const uint8_t* p = &b[body + i * bytesPer];
        out.samples[i] =
            bits == 8 ? (p[0] - 128) / 128.0f : static_cast<int16_t>(U16(p)) / 32768.0f;
      }
      return true;
    }
    at = body + size + (size & 1);
  }
  error = "no sound data in the file";
  return false;
}

int Mixer::Play(std::shared_ptr<const ClipData> clip, float volume, float pitch, bool loop) {
  std::lock_guard<std::mutex> lock(mutex_);
  const int id = nextId_++;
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
        v.pos = std::fmod(v.pos, len);
      }
      // Linear interpolation between neighbouring frames (the next wraps on a loop).
      const size_t i0 = static_cast<size_t>(v.pos);
      size_t i1 = i0 + 1;
      if (i1 >= c.frames()) i1 = v.loop ? 0 : i0;
      const float t = static_cast<float>(v.pos - static_cast<double>(i0));
      for (int ch = 0; ch < 2; ++ch) {
        const size_t src = c.channels == 2 ? static_cast<size_t>(ch) : 0;
        const float a = c.samples[i0 * c.channels + src];
        const float b = c.samples[i1 * c.channels + src];
        out[2 * f + ch] += (a + (b - a) * t) * v.volume;
      }
      v.pos += step;
    }
    if (done)
      it = voices_.erase(it);
    else
      ++it;
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine::backend

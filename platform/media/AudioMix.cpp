#include "platform/media/AudioMix.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float g_master = 1.0f;
float g_music = 1.0f;
float g_effects = 1.0f;

// A gain outside 0-1 (or not a number) would make a sound louder than its clip or
// poison the mix; it is held to the range, NaN counting as silence.
float Clamp01(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : (v > 0 ? 1.0f : 0.0f);
}
}  // namespace

float AudioMix::master() { return g_master; }
void AudioMix::SetMaster(float gain) { g_master = Clamp01(gain); }
float AudioMix::group(AudioGroup g) { return g == AudioGroup::Music ? g_music : g_effects; }
void AudioMix::SetGroup(AudioGroup g, float gain) {
  (g == AudioGroup::Music ? g_music : g_effects) = Clamp01(gain);
}
float AudioMix::Gain(AudioGroup g) { return g_master * group(g); }
void AudioMix::Reset() { g_master = g_music = g_effects = 1.0f; }

}  // namespace engine

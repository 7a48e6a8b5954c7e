/*
 * Reads and writes the player's settings straight through the settings store; the only state kept
 * here is the change counter. Getters ask the store on each call and repair what they find, while
 * setters repair the value first, store it and then raise the counter. A write that goes to
 * PlayerPrefs directly leaves the counter alone, so code watching Changes() does not notice it.
 */
#include "state/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "state/Keys.h"

namespace ironvale {

namespace {

float ReadClamped(const char* key, float fallback, float lo, float hi) {
  if (!engine::PlayerPrefs::HasKey(key)) return fallback;
  const float v = engine::PlayerPrefs::GetFloat(key, fallback);
  // std::clamp would pass NaN through, because comparisons with NaN are false. Infinity also gives
  // the default rather than a limit, while a finite 9 for look sensitivity reads as 5.
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

}  // namespace

void PlayerSettings::WriteClamped(const char* key, float v, float fallback, float lo, float hi) {
  // A volume of 1.4 is stored as 1, but NaN stores the default and does not keep the previous
  // value.
  engine::PlayerPrefs::SetFloat(key, std::isfinite(v) ? std::clamp(v, lo, hi) : fallback);
  // Counts calls, not differences: storing the same value again raises it too.
  ++changes_;
}

bool PlayerSettings::ReadFlag(const char* key) { return engine::PlayerPrefs::GetInt(key, 0) != 0; }

void PlayerSettings::WriteFlag(const char* key, bool on) {
  engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
  ++changes_;
}

float PlayerSettings::LookSensitivity() {
  return ReadClamped(keys::LookSensitivity, kDefaultLookSensitivity, kMinLookSensitivity,
                     kMaxLookSensitivity);
}
void PlayerSettings::SetLookSensitivity(float v) {
  WriteClamped(keys::LookSensitivity, v, kDefaultLookSensitivity, kMinLookSensitivity,
               kMaxLookSensitivity);
}
bool PlayerSettings::InvertY() { return ReadFlag(keys::InvertY); }
void PlayerSettings::SetInvertY(bool on) { WriteFlag(keys::InvertY, on); }

float PlayerSettings::MasterVolume() { return ReadClamped(keys::MasterVolume, 1, 0, 1); }
void PlayerSettings::SetMasterVolume(float v) { WriteClamped(keys::MasterVolume, v, 1, 0, 1); }
float PlayerSettings::MusicVolume() { return ReadClamped(keys::MusicVolume, 1, 0, 1); }
void PlayerSettings::SetMusicVolume(float v) { WriteClamped(keys::MusicVolume, v, 1, 0, 1); }
float PlayerSettings::EffectsVolume() { return ReadClamped(keys::EffectsVolume, 1, 0, 1); }
void PlayerSettings::SetEffectsVolume(float v) { WriteClamped(keys::EffectsVolume, v, 1, 0, 1); }

bool PlayerSettings::Fullscreen() { return ReadFlag(keys::Fullscreen); }
void PlayerSettings::SetFullscreen(bool on) { WriteFlag(keys::Fullscreen, on); }
bool PlayerSettings::ShowFps() { return ReadFlag(keys::ShowFps); }
void PlayerSettings::SetShowFps(bool on) { WriteFlag(keys::ShowFps, on); }

engine::GraphicsQuality PlayerSettings::GraphicsQuality() {
  // A missing key needs its own branch because the default depends on the platform. That default
  // is not written back, so it is worked out again on each read.
  if (!engine::PlayerPrefs::HasKey(kGraphicsQualityKey)) {
    // Without a running engine the pointer is null and the answer is High.
    const engine::Engine* e = engine::Engine::CurrentOrNull();
    const bool phone = e && e->platform() == engine::RuntimePlatform::Android;
    return phone ? engine::GraphicsQuality::Low : engine::GraphicsQuality::High;
  }
  // Anything but a stored 1 is the safe choice.
  return engine::PlayerPrefs::GetInt(kGraphicsQualityKey, 0) == 1 ? engine::GraphicsQuality::High
                                                                  : engine::GraphicsQuality::Low;
}
void PlayerSettings::SetGraphicsQuality(engine::GraphicsQuality q) {
  WriteFlag(kGraphicsQualityKey, q == engine::GraphicsQuality::High);
}

}  // namespace ironvale

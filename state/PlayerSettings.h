#pragma once
// The player's own settings (look, sound, window, readouts), kept in the settings
// store beside the progress keys. Every read clamps to the setting's range, so a
// damaged or hand-edited value never turns the view a thousand times too fast or
// makes a sound louder than full volume; a missing key reads as its default.
#include "platform/media/QualitySettings.h"

namespace ironvale {

struct PlayerSettings {
  // Look speed multiplier for mouse, stick and touch look (1 = the rig's own speed).
  static constexpr float kMinLookSensitivity = 0.1f;
  static constexpr float kMaxLookSensitivity = 5.0f;
  static constexpr float kDefaultLookSensitivity = 1.0f;

  static float LookSensitivity();
  static void SetLookSensitivity(float v);
  static bool InvertY();
  static void SetInvertY(bool on);
  // Volumes 0..1; the effective volume of a sound is master x music or effects.
  static float MasterVolume();
  static void SetMasterVolume(float v);
  static float MusicVolume();
  static void SetMusicVolume(float v);
  static float EffectsVolume();
  static void SetEffectsVolume(float v);
  // Desktop only: the window follows it (F11 toggles and stores it too).
  static bool Fullscreen();
  static void SetFullscreen(bool on);
  // The frame-rate readout (F3 toggles and stores it too).
  static bool ShowFps();
  static void SetShowFps(bool on);
  // Graphics quality, stored as 0 (Low) or 1 (High) under kGraphicsQualityKey. Never
  // chosen: Low on a phone (the running engine's platform is Android), else High.
  static constexpr const char* kGraphicsQualityKey = "GraphicsQuality";
  static engine::GraphicsQuality GraphicsQuality();
  static void SetGraphicsQuality(engine::GraphicsQuality q);

  // Goes up with every change made through the setters, so what applies a
  // setting every frame can skip the store until something changed.
  static int Changes() { return changes_; }

 private:
  static void WriteClamped(const char* key, float v, float fallback, float lo, float hi);
  static bool ReadFlag(const char* key);
  static void WriteFlag(const char* key, bool on);
  static inline int changes_ = 0;
};

}  // namespace ironvale

#pragma once
// Carries the player's stored settings into the engine: the volume table of the
// mix, the window's fullscreen flag and the graphics quality, once when an engine starts and again
// whenever the settings screen changes them. The window's own fullscreen key
// flips the engine's flag; the applier notices in the next frame and stores the
// new choice, so it holds across restarts too. (The frame-rate readout and the
// look settings are read where they are used.)
#include "platform/Engine.h"

namespace ironvale {

class SettingsApplier : public engine::EngineModule {
 public:
  void OnInstalled(engine::Engine& e) override;
  void BeforeUpdate() override;

  // Stored master, music and effects volumes into the mix.
  static void ApplyVolumes();
  // Stored fullscreen choice into the engine (desktop only; phones have no window).
  static void ApplyFullscreen();
  // Stored (or the platform's default) graphics quality into QualitySettings::level.
  static void ApplyGraphicsQuality();

  // Adds the applier to every engine made after this call.
  static void Register();

 private:
  engine::Engine* engine_ = nullptr;
  bool lastFullscreen_ = false;
};

}  // namespace ironvale

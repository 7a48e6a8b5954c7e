/*
 * Carries the stored settings into the engine, and window changes back into the store. Register
 * adds a factory that gives an engine at most one applier; OnInstalled applies all settings, then
 * BeforeUpdate watches the fullscreen state.
 */
#include "menus/SettingsApplier.h"

#include "platform/EngineTypes.h"
#include "platform/media/AudioMix.h"
#include "platform/media/QualitySettings.h"
#include "state/PlayerSettings.h"

namespace ironvale {

void SettingsApplier::ApplyVolumes() {
  engine::AudioMix::SetMaster(PlayerSettings::MasterVolume());
  engine::AudioMix::SetGroup(engine::AudioGroup::Music, PlayerSettings::MusicVolume());
  engine::AudioMix::SetGroup(engine::AudioGroup::Effects, PlayerSettings::EffectsVolume());
}

void SettingsApplier::ApplyFullscreen() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  // Without a current engine, or off the desktop, the stored choice is left unapplied.
  if (e && e->platform() == engine::RuntimePlatform::Desktop)
    e->SetFullScreen(PlayerSettings::Fullscreen());
}

void SettingsApplier::ApplyGraphicsQuality() {
  engine::QualitySettings::level = PlayerSettings::GraphicsQuality();
}

void SettingsApplier::OnInstalled(engine::Engine& e) {
  engine_ = &e;
  ApplyVolumes();
  ApplyFullscreen();
  ApplyGraphicsQuality();
  // Taken from the engine, not the setting, so a switch that did not happen is not mistaken for a
  // change later.
  lastFullscreen_ = e.fullScreen();
}

void SettingsApplier::BeforeUpdate() {
  if (!engine_ || engine_->fullScreen() == lastFullscreen_) return;
  lastFullscreen_ = engine_->fullScreen();
  PlayerSettings::SetFullscreen(lastFullscreen_);
}

void SettingsApplier::Register() {
  engine::AddModuleFactory("SettingsApplier",
                           [](engine::Engine& e) -> std::unique_ptr<engine::EngineModule> {
                             // Returning null adds no second applier.
                             if (e.GetModule<SettingsApplier>()) return nullptr;
                             return std::make_unique<SettingsApplier>();
                           });
}

}  // namespace ironvale

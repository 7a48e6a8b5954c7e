/*
 * Start resolves the configured key once; after that each frame flips the stored setting on a
 * press and brings the overlay objects in line with it. With an unknown key the objects still
 * follow the setting.
 */
#include "dressing/DeveloperOverlays.h"

#include "platform/Engine.h"
#include "state/PlayerSettings.h"

namespace ironvale {

bool DeveloperOverlays::Shown() { return PlayerSettings::ShowFps(); }

void DeveloperOverlays::Start() {
  key_ = engine::KeyFromName(toggleKey);
  if (key_ == engine::KeyCode::None)
    engine::Debug::LogError(name() + ": DeveloperOverlays toggle key \"" + toggleKey +
                            "\" is not a key; the overlays cannot be switched here");
  Apply();
}

void DeveloperOverlays::Update() {
  if (key_ != engine::KeyCode::None && engine::Input::GetKeyDown(key_)) {
    const bool on = !Shown();
    PlayerSettings::SetShowFps(on);
    engine::Debug::Log(on ? "Developer overlays on" : "Developer overlays off");
  }
  Apply();
}

void DeveloperOverlays::Apply() {
  const bool shown = Shown();
  // Unset entries are skipped, and objects already in the wanted state are left alone.
  for (const auto& o : overlays)
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace ironvale

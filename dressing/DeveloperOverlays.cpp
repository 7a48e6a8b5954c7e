#include "dressing/DeveloperOverlays.h"

#include "platform/Engine.h"

namespace ironvale {

bool DeveloperOverlays::shown = false;

void DeveloperOverlays::Start() {
  key_ = engine::KeyFromName(toggleKey);
  if (key_ == engine::KeyCode::None)
    engine::Debug::LogError(name() + ": DeveloperOverlays toggle key \"" + toggleKey +
                            "\" is not a key; the overlays cannot be switched here");
  Apply();
}

void DeveloperOverlays::Update() {
  if (key_ != engine::KeyCode::None && engine::Input::GetKeyDown(key_)) {
    shown = !shown;
    engine::Debug::Log(shown ? "Developer overlays on" : "Developer overlays off");
  }
  Apply();
}

void DeveloperOverlays::Apply() {
  for (const auto& o : overlays)
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace ironvale

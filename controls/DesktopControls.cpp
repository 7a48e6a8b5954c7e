#include "controls/DesktopControls.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/ui/UiModule.h"

namespace ironvale {

using engine::CursorLockMode;
using engine::Input;
using engine::KeyCode;

namespace {

bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

}  // namespace

void DesktopControls::KeepCursorFree(const void* owner, bool on) {
  if (on)
    keptFree_.insert(owner);
  else
    keptFree_.erase(owner);
}

bool DesktopControls::Playing() const {
  if (!started_ || engine::Time::timeScale() <= 0 || !keptFree_.empty()) return false;
  for (const auto& b : blockers)
    if (Shown(b)) return false;
  return true;
}

void DesktopControls::Capture(bool on) {
  if (on != captured_) engine::Debug::Log(on ? "Mouse captured for play" : "Mouse released");
  captured_ = on;
  engine::InputState& in = engine::Engine::Current().input();
  in.cursorLock = on ? CursorLockMode::Locked : CursorLockMode::None;
  in.cursorVisible = !on;
  // Clicks on a free cursor are the UI's; a captured one fires.
  in.SetMouseBound(on);
}

void DesktopControls::Start() {
  if (engine::Application::isMobilePlatform()) return;
  // Until play starts the mouse is the UI's.
  Capture(false);
  if (fireAs != fireButton) engine::Engine::Current().input().RouteButton(fireButton, fireAs);
}

void DesktopControls::Update() {
  if (engine::Application::isMobilePlatform()) return;
  if (!startButton || Shown(startButton)) seenStart_ = true;
  if (seenStart_ && !Shown(startButton)) started_ = true;
  const bool escape = Input::GetKeyDown(KeyCode::Escape);
  const bool p = Input::GetKeyDown(KeyCode::P);
  // P pauses through the flight HUD while it shows (it takes the key itself);
  // resuming is ours, one frame after the key, so the HUD does not see the same
  // press and pause again.
  if (resumeNext_) {
    resumeNext_ = false;
    if (Shown(resumeButton)) engine::ui::PressButton(resumeButton.get());
  }
  if (escape || p) {
    const bool pauseKey = escape || !Shown(pKeyOwner);
    if (Shown(resumeButton) && !pauseKey) {
      resumeNext_ = true;
    } else if (Shown(resumeButton)) {
      engine::ui::PressButton(resumeButton.get());
    } else if (pauseKey && Shown(pauseButton) && Playing()) {
      engine::ui::PressButton(pauseButton.get());
    } else if (escape && captured_) {
      letGo_ = true;  // nothing to pause: Escape at least frees the mouse
    }
  }
  const bool playing = Playing();
  // Play going on (Play, Resume, the end of an ad break) takes the cursor again.
  if (playing && !wasPlaying_) letGo_ = false;
  wasPlaying_ = playing;
  // A click into the view while play runs and the cursor is free captures it.
  if (playing && letGo_ && !captured_ && Input::GetMouseButtonDown(0)) {
    const engine::Vector3 m = Input::mousePosition();
    if (!engine::ui::FindTopmostAt({m.x, m.y})) letGo_ = false;
  }
  const bool want = playing && !letGo_;
  if (want != captured_ ||
      (!want && engine::Engine::Current().input().cursorLock == CursorLockMode::Locked))
    Capture(want);
}

void DesktopControls::OnDisable() {
  engine::InputState& in = engine::Engine::Current().input();
  if (captured_) Capture(false);
  in.SetMouseBound(true);
  if (fireAs != fireButton) in.ClearRoute(fireButton);
}

}  // namespace ironvale

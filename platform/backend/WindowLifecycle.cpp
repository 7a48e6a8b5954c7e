#include "platform/backend/WindowLifecycle.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/store/SettingsStore.h"

namespace engine::backend {

LifecycleEvent ClassifyLifecycleEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_WINDOWEVENT:
      return ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST ? LifecycleEvent::FocusLost
                                                           : LifecycleEvent::None;
    case SDL_APP_WILLENTERBACKGROUND:
      return LifecycleEvent::WillEnterBackground;
    case SDL_APP_TERMINATING:
      return LifecycleEvent::Terminating;
    default:
      return LifecycleEvent::None;
  }
}

bool SaveOnLifecycleEvent(Engine& e, LifecycleEvent what) {
  if (what == LifecycleEvent::None) return false;
  // Nothing changed since the last save or load: the file already holds it all. A save that
  // failed leaves the store dirty, so it is tried again here.
  if (!e.store().Dirty()) return false;
  const char* why = what == LifecycleEvent::FocusLost             ? "the window lost focus"
                    : what == LifecycleEvent::WillEnterBackground ? "the game is being suspended"
                                                                  : "the game is being ended";
  if (!e.store().Save()) return false;
  log::Info(std::string("Settings saved: ") + why);
  return true;
}

}  // namespace engine::backend

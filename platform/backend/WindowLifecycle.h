#pragma once
// The window events after which the player may never come back to this process: the window
// loses focus (alt-tab, then the machine is shut down), the system is about to suspend the
// application (a phone's home button) or to end it. The settings store is saved on each, so
// progress does not depend on a clean quit.
#include <SDL.h>

namespace engine {
class Engine;
}

namespace engine::backend {

enum class LifecycleEvent { None, FocusLost, WillEnterBackground, Terminating };

LifecycleEvent ClassifyLifecycleEvent(const SDL_Event& ev);

// Saves the store for the events above when it holds unsaved changes (or a save that failed
// before). True when a save was made and succeeded; a failed save has logged its one error
// line and the game goes on.
bool SaveOnLifecycleEvent(Engine& e, LifecycleEvent what);

}  // namespace engine::backend

#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context. Implements the
// program's GameWindow (events → input feed, drawing, sound, frame pacing,
// screenshots). The program reaches it only through OpenSdlWindow.
#include <memory>
#include <string>

#include "app/App.h"

namespace engine::backend {

// Opens the window (and the audio device when there is one); null with a one-line
// reason when there is no display or no usable OpenGL.
std::unique_ptr<ironvale::GameWindow> OpenSdlWindow(const ironvale::WindowRequest& request,
                                                    std::string& error);

}  // namespace engine::backend

#pragma once
// The `ironvale` program: command line, data folder, trace, then a scenario run
// (--script) or the headless demo. Returns the process exit code.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace ironvale {

// What drawing cost, as the window measured it: the last frame's GL draw calls,
// triangles and CPU time of the draw, the quality it was drawn at, and the real
// milliseconds of each frame since the previous screenshot (frame to frame).
struct FrameCost {
  bool measured = false;
  int drawCalls = 0;
  long long triangles = 0;
  double drawMs = 0;
  std::string quality;
  int shadowMap = 0;  // texels on a side, 0 without shadows
  int msaa = 0;       // samples, 0 without multisampling
  std::vector<double> frameMs;
  std::vector<int> frameDrawCalls;
  std::vector<long long> frameTriangles;
};

// The desktop window as the program sees it. The backend library implements it and
// the executable hands its factory in, so this library stays free of SDL and OpenGL.
class GameWindow {
 public:
  virtual ~GameWindow() = default;
  // Handles the window's events and feeds the engine's input. False once the
  // player closed the window.
  virtual bool PumpEvents(engine::Engine& e) = 0;
  // Draws what the engine holds, plays its sounds and shows the frame.
  virtual void Present(engine::Engine& e) = 0;
  // Waits out the rest of the frame for the target frame rate; returns the real
  // seconds since the previous call (the frame clock).
  virtual double WaitNextFrame(engine::Engine& e) = 0;
  // Saves the last drawn frame as a PNG; false with a reason.
  virtual bool SaveScreenshot(const std::filesystem::path& file, std::string& error) = 0;
  // What the frames since the previous call cost; starts the next count.
  virtual FrameCost TakeFrameCost() { return {}; }
};

struct WindowRequest {
  int width = 1280;
  int height = 720;
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;  // F12 screenshots go here
  bool scripted = false;          // frames come from a scenario, not the clock
};
// Opens the window, or returns null with a one-line reason (no display, say).
using WindowFactory =
    std::function<std::unique_ptr<GameWindow>(const WindowRequest&, std::string& error)>;

// args excludes the program name; exePath is the running executable. Without a
// window factory every run is headless.
int RunIronvale(const std::vector<std::string>& args, const std::filesystem::path& exePath,
                const WindowFactory& openWindow = {});

// A trace line in readable form for the console: `[scene] index=0 name="Demo" (frame 0)`.
std::string ReadableTraceLine(const std::string& kind, const std::string& fieldsText, int frame);

}  // namespace ironvale

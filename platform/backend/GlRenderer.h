#pragma once
// Draws what the engine holds with OpenGL 3.3 core (shaders kept to what OpenGL ES
// 3.0 accepts): the sky, the 3D scene (GlScene: textured, lit and shadowed meshes
// and models, multisampled at high quality), the retained UI in screen pixels, the
// immediate GUI (top-left origin) and the ad SDK's test placeholders. Text comes
// from a TrueType font through SDL2_ttf, cached per text and size.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::backend {

// The font file: the content's assets/fonts/ first, then the sans font fontconfig
// matches, then the usual places of DejaVu Sans (fonts-dejavu-core, the font the game
// names) and Liberation. Empty when none is found.
std::filesystem::path FindFontFile(const std::filesystem::path& contentDir);

// What a frame cost: GL draw calls, triangles sent, and the CPU time of Draw.
struct FrameStats {
  int drawCalls = 0;
  long long triangles = 0;
  double cpuMs = 0;
  int shadowSize = 0;   // shadow map side in texels, 0 without shadows
  int msaaSamples = 0;  // 0 without multisampling
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  // With a current GL context. False with a reason.
  bool Init(const std::filesystem::path& contentDir, std::string& error);
  // Draws one frame into the current framebuffer of that pixel size.
  void Draw(Engine& e, int width, int height);
  // The framebuffer's pixels, RGBA rows from the top.
  std::vector<uint8_t> ReadPixels(int width, int height);
  // The counts of the last Draw.
  const FrameStats& LastFrameStats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes RGBA rows (top first) as a PNG. False with a reason.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace engine::backend

#pragma once
// The graphics quality the renderer draws at. Low is for phones and the software
// renderer: no shadow filtering, no multisampling, fewer particles drawn. High
// adds filtered shadows and 4x multisample anti-aliasing. The settings screen
// changes it and stores it; headless runs ignore it (nothing is drawn).
namespace engine {

enum class GraphicsQuality { Low, High };

struct QualitySettings {
  static inline GraphicsQuality level = GraphicsQuality::High;
  static bool high() { return level == GraphicsQuality::High; }
};

}  // namespace engine

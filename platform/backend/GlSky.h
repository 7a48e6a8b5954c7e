#pragma once
// The sky behind the 3D scene: a full-screen pass that follows each pixel's view
// ray and shades the backdrop's overhead-to-horizon blend, the sun of the first
// directional light, drifting clouds and stars (RenderSettings::cloudCover,
// starDensity). Draw it first, into whatever framebuffer is bound; it draws nothing
// when the scene shows no backdrop (RenderSettings::backdrop empty).
#include <string>

#include "platform/backend/GlCommon.h"

namespace engine::backend {

class GlSky {
 public:
  bool Init(const Gl& gl, std::string& error);
  // Turns depth test, blending and culling off; depth writes are left on.
  void Draw(const Gl& gl, const Camera& camera, int width, int height);

 private:
  GLuint program_ = 0;
  GLuint vao_ = 0;
  GLint uRight_ = -1, uUp_ = -1, uForward_ = -1, uTan_ = -1, uOrtho_ = -1;
  GLint uTop_ = -1, uHorizon_ = -1, uSunDir_ = -1, uSunColor_ = -1;
  GLint uClouds_ = -1, uStars_ = -1, uTime_ = -1;
};

}  // namespace engine::backend

#pragma once
// The 3D part of a frame: MeshRenderer primitives and glTF models as indexed
// meshes with materials (sRGB colours and pictures, normal maps, roughness and
// metalness), lit per pixel in linear space by the first directional light with
// its shadow map, a hemisphere ambient and up to four point lights, fogged, and
// written as sRGB. Opaque meshes first, then blended ones back to front, then
// additive ones.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/GlCommon.h"
#include "platform/backend/GlRenderer.h"

namespace engine {
class Engine;
class Camera;
}  // namespace engine

namespace engine::backend {

class GlScene {
 public:
  GlScene();
  ~GlScene();
  bool Init(const Gl& gl, std::string& error);
  // Gathers what is drawn this frame and renders the shadow map (it binds its own
  // framebuffer: call before binding the one the scene is drawn into).
  void Prepare(Engine& e, const Camera& cam, int width, int height, bool high, FrameStats& stats);
  // Opaque meshes into the bound framebuffer (depth test on, writes on).
  void DrawOpaque(FrameStats& stats);
  // Blended and additive meshes after the opaque ones and the particles.
  void DrawTranslucent(FrameStats& stats);
  const Mat4& ViewProj() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::backend

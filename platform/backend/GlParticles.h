#pragma once
// Draws the live particles of every active ParticleSystem: billboards as soft
// round dots facing the camera (added onto the scene when `additive`, else blended
// over it), box pieces as small shaded cubes tumbling as they fly. Draw it after
// the opaque 3D scene: depth test on, depth writes off. All particles go through
// one streamed vertex buffer in three draw calls; after the first frames nothing
// is allocated.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/backend/GlCommon.h"

namespace engine {
class ParticleSystem;
}

namespace engine::backend {

class GlParticles {
 public:
  bool Init(const Gl& gl, std::string& error);
  // `high` false (low quality) draws every other particle. Leaves blending and
  // culling off, depth writes on.
  void Draw(const Gl& gl, const Mat4& viewProj, const Camera& camera, bool high);

 private:
  GLuint glowProgram_ = 0, boxProgram_ = 0;
  GLuint vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;  // bytes in vbo_
  GLint glowViewProj_ = -1, boxViewProj_ = -1, boxLight_ = -1;
  std::vector<float> vertices_;
  std::vector<const ParticleSystem*> systems_;
};

}  // namespace engine::backend

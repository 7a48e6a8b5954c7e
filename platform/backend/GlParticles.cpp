/*
 * Turns the particles of the scene's active systems into triangles on the CPU each frame and draws
 * them with two small shader programs. Init builds the programs and records the vertex layout;
 * Draw does nothing until both programs exist. Draw gathers the systems, then walks them once per
 * pass and appends to one shared vertex list, so each pass owns a contiguous slice. The list is
 * uploaded whole, and the slices are drawn as boxes, blended dots and added dots, in that order.
 */
#include "platform/backend/GlParticles.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/media/Camera.h"
#include "platform/media/ParticleSystem.h"

namespace engine::backend {

namespace {

// Every vertex: position, colour, then the corner of a dot (x, y) or a box face's
// normal.
constexpr int kFloats = 10;

// Positions arrive in world space, already expanded to corners, so the view-projection is the only
// transform. The corner runs from -1 to 1 across the dot.
const char* kGlowVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aAux;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vCorner;
void main() {
  vColor = aColor;
  vCorner = aAux.xy;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Fades the dot by its squared distance from the centre: the full alpha at (0, 0), 0.75 squared or
// about 0.56 of it at (0.5, 0), and nothing from the unit circle outwards, which hides the
// square's corners.
const char* kGlowFs = R"(
precision mediump float;
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
  float f = max(1.0 - dot(vCorner, vCorner), 0.0);
  fragColor = vec4(vColor.rgb, vColor.a * f * f);
}
)";

const char* kBoxVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aAux;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vNormal;
void main() {
  vColor = aColor;
  vNormal = aAux;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// A face turned away from the light keeps 0.45 of its colour and one facing it squarely gets all
// of it. The normal is already in world space, as uLight must be.
const char* kBoxFs = R"(
precision mediump float;
in vec4 vColor;
in vec3 vNormal;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
  float shade = 0.45 + 0.55 * max(dot(normalize(vNormal), uLight), 0.0);
  fragColor = vec4(vColor.rgb * shade, vColor.a);
}
)";

// The order written here is the layout Init describes to GL. Changing one without the other, or
// without kFloats, scrambles every vertex.
void Put(std::vector<float>& v, const Vector3& p, const Color& c, float a, float b, float d) {
  v.insert(v.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, a, b, d});
}

void PutDot(std::vector<float>& v, const ParticleView& p, const Vector3& right, const Vector3& up) {
  const float h = p.size * 0.5f;
  auto corner = [&](float x, float y) {
    Put(v, p.position + right * (x * h) + up * (y * h), p.color, x, y, 0);
  };
  corner(-1, -1);
  corner(1, -1);
  corner(1, 1);
  corner(-1, -1);
  corner(1, 1);
  corner(-1, 1);
}

// Faces wound so that (b - a) x (c - a) points out, which the left-handed world
// shows clockwise: front faces as the scene's meshes have them.
void PutBox(std::vector<float>& v, const ParticleView& p) {
  const float h = p.size * 0.5f;
  const Vector3 ax = p.rotation * Vector3(h, 0, 0), ay = p.rotation * Vector3(0, h, 0),
                az = p.rotation * Vector3(0, 0, h);
  // Needs t1 x t2 to point along n, since (b - a) x (cc - a) is four times t1 x t2. That is why
  // the opposite face of each pair swaps its two tangents; otherwise culling would drop it.
  auto face = [&](const Vector3& n, const Vector3& t1, const Vector3& t2) {
    const Vector3 c = p.position + n;
    const Vector3 normal = n.normalized();
    const Vector3 a = c - t1 - t2, b = c + t1 - t2, cc = c + t1 + t2, d = c - t1 + t2;
    for (const Vector3* q : {&a, &b, &cc, &a, &cc, &d})
      Put(v, *q, p.color, normal.x, normal.y, normal.z);
  };
  face(ax, ay, az);
  face(ax * -1.0f, az, ay);
  face(ay, az, ax);
  face(ay * -1.0f, ax, az);
  face(az, ax, ay);
  face(az * -1.0f, ay, ax);
}

// The values index first[] and count[] and set the order of the slices in the buffer; kPasses is
// the number of passes and must stay last.
enum Pass { kBoxes, kBlended, kAdded, kPasses };

Pass PassOf(const ParticleSystem& s) {
  // Box mode wins: a system drawn as boxes is blended over the scene even when `additive` is set.
  if (s.renderMode == ParticleRenderMode::Box) return kBoxes;
  return s.additive ? kAdded : kBlended;
}

}  // namespace

bool GlParticles::Init(const Gl& gl, std::string& error) {
  glowProgram_ = LinkProgram(gl, kGlowVs, kGlowFs, error);
  if (!glowProgram_) {
    error = "particles: " + error;
    return false;
  }
  boxProgram_ = LinkProgram(gl, kBoxVs, kBoxFs, error);
  if (!boxProgram_) {
    error = "particle boxes: " + error;
    return false;
  }
  glowViewProj_ = gl.GetUniformLocation(glowProgram_, "uViewProj");
  boxViewProj_ = gl.GetUniformLocation(boxProgram_, "uViewProj");
  boxLight_ = gl.GetUniformLocation(boxProgram_, "uLight");
  gl.GenVertexArrays(1, &vao_);
  gl.GenBuffers(1, &vbo_);
  gl.BindVertexArray(vao_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // 40 bytes a vertex: position at byte 0, colour at 12, corner or normal at 28.
  const GLsizei stride = kFloats * sizeof(float);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                         reinterpret_cast<const void*>(3 * sizeof(float)));
  gl.VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                         reinterpret_cast<const void*>(7 * sizeof(float)));
  for (GLuint i = 0; i < 3; ++i) gl.EnableVertexAttribArray(i);
  gl.BindVertexArray(0);
  return true;
}

void GlParticles::Draw(const Gl& gl, const Mat4& viewProj, const Camera& camera, bool high) {
  if (!glowProgram_ || !boxProgram_) return;
  const Vector3 right = camera.transform()->right(), up = camera.transform()->up();
  const int step = high ? 1 : 2;
  vertices_.clear();
  size_t first[kPasses] = {}, count[kPasses] = {};
  // The systems FindObjectsOfType would give, gathered into a kept list.
  systems_.clear();
  if (Engine* e = Engine::CurrentOrNull())
    for (const auto& go : e->activeScene().objects()) {
      if (!go->activeInHierarchy() || go->destroyPending()) continue;
      for (const auto& c : go->components())
        if (auto* s = dynamic_cast<const ParticleSystem*>(c.get()); s && s->isActiveAndEnabled())
          systems_.push_back(s);
    }
  for (int pass = 0; pass < kPasses; ++pass) {
    // Counted in vertices, as DrawArrays wants. Ten boxes of 36 vertices fill 0 to 359, so the
    // blended dots start at 360.
    first[pass] = vertices_.size() / kFloats;
    for (const ParticleSystem* s : systems_) {
      if (PassOf(*s) != pass) continue;
      for (int i = 0, n = s->particleCount(); i < n; i += step) {
        const ParticleView p = s->Particle(i);
        if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
        if (pass == kBoxes)
          PutBox(vertices_, p);
        else
          PutDot(vertices_, p, right, up);
      }
    }
    count[pass] = vertices_.size() / kFloats - first[pass];
  }
  if (vertices_.empty()) return;

  gl.BindVertexArray(vao_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = vertices_.size() * sizeof(float);
  // Grows by half again to avoid a new allocation at each small increase: 100,000 bytes needed
  // reserves 150,000. The buffer never shrinks.
  if (bytes > capacity_) {
    capacity_ = std::max(bytes + bytes / 2, size_t{64 * 1024});
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LESS);
  // Particles are tested against the scene's depth but do not write it, so they cannot cut holes
  // in one another or in what is drawn later.
  gl.DepthMask(GL_FALSE);
  gl.Enable(GL_BLEND);
  if (count[kBoxes]) {
    gl.Enable(GL_CULL_FACE);
    gl.FrontFace(GL_CW);
    gl.CullFace(GL_BACK);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.UseProgram(boxProgram_);
    gl.UniformMatrix4fv(boxViewProj_, 1, GL_FALSE, viewProj.m);
    // A fixed light from above and behind the usual view, enough to show the faces.
    const Vector3 light = Vector3(0.35f, 0.85f, -0.4f).normalized();
    gl.Uniform3f(boxLight_, light.x, light.y, light.z);
    gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(first[kBoxes]),
                  static_cast<GLsizei>(count[kBoxes]));
    gl.Disable(GL_CULL_FACE);
  }
  if (count[kBlended] || count[kAdded]) {
    gl.UseProgram(glowProgram_);
    gl.UniformMatrix4fv(glowViewProj_, 1, GL_FALSE, viewProj.m);
    if (count[kBlended]) {
      gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(first[kBlended]),
                    static_cast<GLsizei>(count[kBlended]));
    }
    if (count[kAdded]) {
      // Adding ignores what order the dots come in, and the source alpha still scales how much
      // light each contributes.
      gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
      gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(first[kAdded]),
                    static_cast<GLsizei>(count[kAdded]));
    }
  }
  gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl.Disable(GL_BLEND);
  gl.DepthMask(GL_TRUE);
  gl.BindVertexArray(0);
}

}  // namespace engine::backend

/*
 * Paints the sky with a fragment shader run over a single oversized triangle that has no vertex
 * buffer. Init must succeed first, with the GL context current; Draw then reads the camera, the
 * lights and RenderSettings afresh on each call and passes them on as uniforms, so no scene state
 * is kept between frames. The shader rebuilds a world-space ray per pixel from the camera's axes
 * and the view-angle tangents, then layers gradient, stars, sun and clouds in that order, so
 * clouds cover the sun and the stars. Rays at or below the horizon get just the horizon colour and
 * the sun's glow.
 */
#include "platform/backend/GlSky.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/RenderSettings.h"

namespace engine::backend {

namespace {

// One triangle that covers the screen, made from the vertex number alone.
const char* kSkyVs = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// High precision: the hashes behind clouds and stars fall apart at mediump, and
// every OpenGL ES 3.0 fragment shader has highp.
const char* kSkyFs = R"(
precision highp float;
in vec2 vNdc;
out vec4 fragColor;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;       // tan of half the view angle across and up
uniform float uOrtho;    // 1: orthographic, a plain vertical blend
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec4 uSunDir;    // towards the sun; w is 0 without one
uniform vec3 uSunColor;  // colour times intensity
uniform float uClouds;
uniform float uStars;
uniform float uTime;

float Hash2(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

float Hash3(vec3 p) {
  p = fract(p * 0.1031);
  p += dot(p, p.zyx + 31.32);
  return fract((p.x + p.y) * p.z);
}

float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  float a = Hash2(i), b = Hash2(i + vec2(1.0, 0.0));
  float c = Hash2(i + vec2(0.0, 1.0)), d = Hash2(i + vec2(1.0, 1.0));
  return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

float Fbm(vec2 p) {
  float s = 0.0, a = 0.5;
  for (int i = 0; i < 5; ++i) {
    s += a * Noise(p);
    p = p * 2.03 + vec2(1.7, 9.2);
    a *= 0.5;
  }
  return s / 0.96875;
}

void main() {
  if (uOrtho > 0.5) {
    fragColor = vec4(mix(uHorizon, uTop, clamp(vNdc.y * 0.5 + 0.5, 0.0, 1.0)), 1.0);
    return;
  }
  vec3 ray = normalize(uForward + vNdc.x * uTan.x * uRight + vNdc.y * uTan.y * uUp);
  // Taken before any branch: derivatives need every pixel of a quad to run them.
  float pixel = max(length(fwidth(ray)), 1e-6);
  float toSun = uSunDir.w > 0.0 ? max(dot(ray, uSunDir.xyz), 0.0) : 0.0;
  vec3 sunTint = uSunColor;
  vec3 glow = sunTint * (pow(toSun, 10.0) * 0.28 + pow(toSun, 300.0) * 0.5);
  if (ray.y <= 0.0) {
    // Below the horizon the horizon colour, which the fog of a weather matches; the
    // sun's glow fades out just under it rather than ending on the line.
    fragColor = vec4(uHorizon + glow * smoothstep(-0.06, 0.0, ray.y), 1.0);
    return;
  }
  float t = 1.0 - ray.y;
  vec3 col = mix(uTop, uHorizon, t * t * t);

  // Stars: one maybe in each cell of a grid over the sky, a pixel or two across.
  if (uStars > 0.0) {
    const float R = 90.0;
    vec3 p = ray * R;
    vec3 cell = floor(p);
    float h = Hash3(cell);
    if (h < uStars * 0.16) {
      vec3 off = vec3(Hash3(cell + 17.1), Hash3(cell + 31.7), Hash3(cell + 53.3)) * 0.6 + 0.2;
      vec3 star = normalize(cell + off) * R;
      float bright = Hash3(cell + 71.9);
      float radius = pixel * R * (0.7 + 1.3 * bright * bright);
      float twinkle = 0.75 + 0.25 * sin(uTime * (1.5 + 3.0 * h) + bright * 40.0);
      float glow = 1.0 - smoothstep(0.0, radius, length(p - star));
      vec3 tint = mix(vec3(0.78, 0.86, 1.0), vec3(1.0, 0.92, 0.8), Hash3(cell + 5.7));
      col += tint * glow * twinkle * (0.35 + 0.65 * bright) * smoothstep(0.0, 0.2, ray.y);
    }
  }

  // Glow around the sun, then its disc.
  col += glow;
  float disc = smoothstep(0.99965, 0.99978, toSun);
  col = mix(col, min(mix(vec3(1.0), sunTint, 0.45) * 1.25, vec3(1.0)), disc);

  // Clouds: value-noise fbm on a plane overhead, drifting with the wind.
  if (uClouds > 0.0) {
    vec2 uv = ray.xz / max(ray.y, 0.02) * 1.6 + vec2(uTime * 0.012, uTime * 0.005);
    float n = Fbm(uv);
    float edge = mix(0.78, 0.22, uClouds);
    float density = smoothstep(edge, edge + 0.18, n) * smoothstep(0.0, 0.18, ray.y);
    float thick = smoothstep(edge, edge + 0.5, n);
    float light = clamp(max(uHorizon.r, max(uHorizon.g, uHorizon.b)) * 1.3, 0.12, 1.0);
    vec3 lit = mix(vec3(1.0), uHorizon, 0.35) * mix(vec3(1.0), uSunColor, 0.45) * light;
    // A heavy cover is dark underneath; thin edges catch the sun.
    vec3 cloud = lit * mix(0.95, 0.45, uClouds * uClouds) * (1.0 - 0.45 * thick);
    cloud += uSunColor * pow(toSun, 6.0) * 0.4 * (1.0 - thick);
    col = mix(col, cloud, density * mix(0.85, 1.0, uClouds));
  }
  fragColor = vec4(col, 1.0);
}
)";

}  // namespace

bool GlSky::Init(const Gl& gl, std::string& error) {
  program_ = LinkProgram(gl, kSkyVs, kSkyFs, error);
  // A failed link leaves program_ at 0, which Draw checks, so a sky that did not build is skipped.
  if (!program_) {
    error = "sky: " + error;
    return false;
  }
  // The triangle has no attributes, but a core profile refuses to draw without a bound vertex
  // array, so an empty one is kept.
  gl.GenVertexArrays(1, &vao_);
  // A uniform that the linker dropped gives -1 here, and GL silently ignores writes to location
  // -1.
  auto u = [&](const char* name) { return gl.GetUniformLocation(program_, name); };
  uRight_ = u("uRight");
  uUp_ = u("uUp");
  uForward_ = u("uForward");
  uTan_ = u("uTan");
  uOrtho_ = u("uOrtho");
  uTop_ = u("uTop");
  uHorizon_ = u("uHorizon");
  uSunDir_ = u("uSunDir");
  uSunColor_ = u("uSunColor");
  uClouds_ = u("uClouds");
  uStars_ = u("uStars");
  uTime_ = u("uTime");
  return true;
}

void GlSky::Draw(const Gl& gl, const Camera& camera, int width, int height) {
  // The size check also keeps the aspect division below away from a zero height.
  if (!program_ || RenderSettings::backdrop.empty() || width <= 0 || height <= 0) return;
  const Color top = RenderSettings::backdropColor;
  // A horizon alpha of 0 counts as unset: the top colour then serves both ends and the gradient
  // comes out flat.
  const Color low = RenderSettings::backdropHorizon.a > 0 ? RenderSettings::backdropHorizon : top;
  const Transform& t = *camera.transform();
  const Vector3 r = t.right(), up = t.up(), f = t.forward();
  // Degrees times pi/360 is half the angle in radians: a view of 60 gives tan 30° = 0.577, and at
  // 1280 x 720 the sideways tangent is 0.577 * 1.778 = 1.026. The clamp keeps the half angle below
  // 90°, where the tangent has no finite value.
  const float tanY = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 3.14159265f / 360.0f);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);

  // The sun sits opposite the way the first directional light shines.
  Vector3 sun(0, 1, 0);
  // Black matters even with no sun: the cloud shading mixes 45% of this colour into white, so
  // clouds then get 0.55 of their light.
  Color sunColor = Color::black();
  float hasSun = 0;
  for (Light* l : FindObjectsOfType<Light>())
    if (l->isActiveAndEnabled() && l->type == LightType::Directional) {
      // The shader takes the dot product with the view ray as a cosine, so this must have unit
      // length.
      sun = (l->transform()->forward() * -1.0f).normalized();
      // Caps the glow and cloud light: an intensity of 4 shines like 1.5.
      const float k = std::clamp(l->intensity, 0.0f, 1.5f);
      sunColor = Color(l->color.r * k, l->color.g * k, l->color.b * k);
      hasSun = 1;
      break;
    }
  // Without an engine the time stays 0, so clouds and twinkling stand still.
  Engine* e = Engine::CurrentOrNull();
  // Wrapped so the clouds' float coordinates keep their precision in long sessions.
  const float time = e ? static_cast<float>(std::fmod(e->time().time, 3600.0)) : 0.0f;

  gl.Disable(GL_DEPTH_TEST);
  gl.DepthMask(GL_FALSE);
  gl.Disable(GL_BLEND);
  gl.Disable(GL_CULL_FACE);
  gl.UseProgram(program_);
  gl.Uniform3f(uRight_, r.x, r.y, r.z);
  gl.Uniform3f(uUp_, up.x, up.y, up.z);
  gl.Uniform3f(uForward_, f.x, f.y, f.z);
  gl.Uniform2f(uTan_, tanY * aspect, tanY);
  // The shader tests this against 0.5; an orthographic view has no spread of rays, so it returns
  // before sun, stars and clouds.
  gl.Uniform1f(uOrtho_, camera.orthographic ? 1.0f : 0.0f);
  gl.Uniform3f(uTop_, top.r, top.g, top.b);
  gl.Uniform3f(uHorizon_, low.r, low.g, low.b);
  gl.Uniform4f(uSunDir_, sun.x, sun.y, sun.z, hasSun);
  gl.Uniform3f(uSunColor_, sunColor.r, sunColor.g, sunColor.b);
  // Cover moves the noise threshold from 0.78 down to 0.22, so 0.5 puts it at 0.5; exactly 0 skips
  // the cloud noise altogether.
  gl.Uniform1f(uClouds_, std::clamp(RenderSettings::cloudCover, 0.0f, 1.0f));
  // A grid cell holds a star when its hash is below density * 0.16, so full density fills roughly
  // one cell in six.
  gl.Uniform1f(uStars_, std::clamp(RenderSettings::starDensity, 0.0f, 1.0f));
  gl.Uniform1f(uTime_, time);
  gl.BindVertexArray(vao_);
  // Vertex numbers 0, 1 and 2 become the corners (-1,-1), (3,-1) and (-1,3), which enclose the
  // whole -1..1 square without a diagonal seam.
  gl.DrawArrays(GL_TRIANGLES, 0, 3);
  // Depth clears obey this mask too, so leaving it off would break the next clear as well as the
  // meshes drawn over the sky.
  gl.DepthMask(GL_TRUE);
}

}  // namespace engine::backend

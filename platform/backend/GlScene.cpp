/*
 * Turns the engine's mesh renderers, lights and camera into OpenGL draw calls, with textures,
 * models and shaders kept in one Impl. Init must succeed first, since it builds the shader
 * programs, the built-in shapes and the fallback textures. Once a frame Prepare reads the camera
 * and lights, collects visible or shadow-casting objects into a list of items and renders the
 * shadow map. DrawOpaque and then DrawTranslucent walk that same list, choosing items by their
 * mode. Pictures and models are loaded on first use and cached, failures included.
 */
#include "platform/backend/GlScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/WholeFile.h"
#include "platform/media/Camera.h"
#include "platform/media/ImageDecode.h"
#include "platform/media/Light.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/Model.h"
#include "platform/media/RenderSettings.h"

namespace engine::backend {

namespace fs = std::filesystem;

namespace {

constexpr float kPi = 3.14159265f;

// ---- matrices --------------------------------------------------------------

Mat4 Trs(const Vector3& p, const Quaternion& q, const Vector3& s) {
  // The bottom row is not written below, so this relies on a default Mat4 already holding 0, 0, 0,
  // 1 there; FitLight and the fit matrix in AddModel lean on the same default.
  Mat4 m;
  const Vector3 axes[3] = {q * Vector3(1, 0, 0), q * Vector3(0, 1, 0), q * Vector3(0, 0, 1)};
  const float sc[3] = {s.x, s.y, s.z};
  for (int c = 0; c < 3; ++c) {
    // Column c is the rotated axis times its scale, so a point is scaled first, then rotated, then
    // moved. With scale (2, 1, 1), no rotation and position (5, 0, 0), the point (1, 0, 0) lands
    // on (7, 0, 0).
    m.at(0, c) = axes[c].x * sc[c];
    m.at(1, c) = axes[c].y * sc[c];
    m.at(2, c) = axes[c].z * sc[c];
  }
  m.at(0, 3) = p.x;
  m.at(1, 3) = p.y;
  m.at(2, 3) = p.z;
  return m;
}

Vector3 Column(const Mat4& m, int c) { return Vector3(m.at(0, c), m.at(1, c), m.at(2, c)); }
Vector3 Apply(const Mat4& m, const Vector3& p) {
  // Computes no w, so it suits model matrices made by Trs but not a perspective projection.
  return Vector3(m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
                 m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
                 m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3));
}

// Normals go through the inverse transpose of the upper 3x3: its columns are the
// cross products of the model's columns over the determinant. The determinant's
// sign says whether the matrix mirrors (and so turns the winding over).
Mat4 NormalMatrix(const Mat4& m, float& det) {
  const Vector3 a = Column(m, 0), b = Column(m, 1), c = Column(m, 2);
  det = Vector3::Dot(a, Vector3::Cross(b, c));
  // A scale of 0 on an axis makes the determinant 0; the factor 0 then keeps infinities out of the
  // matrix.
  const float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
  // For a scale of (2, 1, 1) the determinant is 2 and the columns become (0.5, 0, 0), (0, 1, 0)
  // and (0, 0, 1): normals shrink along the axis the object is stretched on, which keeps them
  // upright on its surface.
  const Vector3 cols[3] = {Vector3::Cross(b, c) * inv, Vector3::Cross(c, a) * inv,
                           Vector3::Cross(a, b) * inv};
  Mat4 n;
  for (int k = 0; k < 3; ++k) {
    n.at(0, k) = cols[k].x;
    n.at(1, k) = cols[k].y;
    n.at(2, k) = cols[k].z;
  }
  return n;
}

// The points where a*x + b*y + c*z + d is 0. With a normalised plane that sum is the signed
// distance, positive on the inner side.
struct Plane {
  float a, b, c, d;
};
// The six clip planes of a view-projection (normals pointing in, normalised).
std::array<Plane, 6> Frustum(const Mat4& m) {
  // A point is inside the clip volume when -w <= x, y, z <= w. Each bound gives a plane as row 3
  // plus or minus row i, stored in the order left, right, bottom, top, near, far. It works for the
  // camera's matrix and the light's orthographic one alike.
  std::array<Plane, 6> p;
  for (int i = 0; i < 3; ++i)
    for (int s = 0; s < 2; ++s) {
      const float sign = s == 0 ? 1.0f : -1.0f;
      Plane& q = p[i * 2 + s];
      q.a = m.at(3, 0) + sign * m.at(i, 0);
      q.b = m.at(3, 1) + sign * m.at(i, 1);
      q.c = m.at(3, 2) + sign * m.at(i, 2);
      q.d = m.at(3, 3) + sign * m.at(i, 3);
      const float len = std::sqrt(q.a * q.a + q.b * q.b + q.c * q.c);
      // Dividing d along with the normal turns it into a distance in world units, which
      // SphereVisible needs to compare it with a radius.
      if (len > 0) q = {q.a / len, q.b / len, q.c / len, q.d / len};
    }
  return p;
}
bool SphereVisible(const std::array<Plane, 6>& f, const Vector3& c, float r) {
  // A sphere is dropped only when it lies wholly behind one plane. One just outside a corner can
  // still pass, which costs a needless draw but never loses a visible object.
  for (const Plane& p : f)
    if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -r) return false;
  return true;
}

// sRGB as written in scenes to the linear values lighting works in.
float Linear(float c) {
  // Values above 1 are cut off here, so a light's intensity has to be multiplied in after the
  // conversion. An input of 0.5 comes out as about 0.214.
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
// Alpha is a coverage, not a brightness, and passes through unchanged.
Color Linear(const Color& c) { return Color(Linear(c.r), Linear(c.g), Linear(c.b), c.a); }

// ---- meshes ----------------------------------------------------------------

struct Vertex {
  // Twelve floats, 48 bytes: position at byte 0, normal at 12, texture coordinates at 24, tangent
  // at 32. Upload hard-codes these offsets, so a change here must be made there and in ModelVertex
  // too.
  float p[3], n[3], uv[2], t[4];
};

// A vertex whose texture coordinates run along its tangent (u) and bitangent (v)
// in object units, so the shader can scale them by the object's size there.
Vertex MakeVertex(Vector3 p, Vector3 n, Vector3 t, Vector3 b, float u, float v) {
  // The bitangent is not stored. The shaders rebuild it as cross(normal, tangent) times this sign,
  // which is -1 where the wanted bitangent points the other way.
  const float w = Vector3::Dot(Vector3::Cross(n, t), b) < 0 ? -1.0f : 1.0f;
  return Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}, {t.x, t.y, t.z, w}};
}

// A flat vertex: the picture stands upright on walls (v runs down the world's y)
// and points +z on floors and ceilings.
Vertex FlatVertex(Vector3 p, Vector3 n) {
  // The down direction must not be parallel to the normal, or the cross product below would be
  // zero; on floors and ceilings the world's y would be, so -z takes its place.
  const Vector3 down = std::fabs(n.y) > 0.5f ? Vector3(0, 0, -1) : Vector3(0, -1, 0);
  const Vector3 t = Vector3::Cross(down, n).normalized();
  // From a corner of the unit faces, so one tile fills a face of the unit box.
  return MakeVertex(p, n, t, down, Vector3::Dot(p, t) + 0.5f, Vector3::Dot(p, down) + 0.5f);
}

// A mesh under construction on the CPU. Triangles share no vertices, and the builders set min and
// max by hand; AddItem culls by those bounds, so they must enclose the vertices.
struct Shape {
  std::vector<Vertex> v;
  std::vector<uint32_t> i;
  Vector3 min, max;
  // Adds a triangle wound clockwise seen from where its normals point, so back
  // faces can be culled (the engine's outward faces turn clockwise on screen).
  void Tri(const Vertex& a, const Vertex& b, const Vertex& c) {
    const Vector3 pa(a.p[0], a.p[1], a.p[2]), pb(b.p[0], b.p[1], b.p[2]),
        pc(c.p[0], c.p[1], c.p[2]);
    // The sum of the three normals stands for the side the triangle faces; its length does not
    // matter because only the sign of the dot product is used.
    const Vector3 n(a.n[0] + b.n[0] + c.n[0], a.n[1] + b.n[1] + c.n[1], a.n[2] + b.n[2] + c.n[2]);
    const uint32_t base = static_cast<uint32_t>(v.size());
    v.push_back(a);
    v.push_back(b);
    v.push_back(c);
    // When the given order faces away from the normals, the last two indices are swapped, so
    // callers may pass corners in either order. A triangle without area gives 0 and keeps its
    // order.
    if (Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), n) < 0)
      i.insert(i.end(), {base, base + 2, base + 1});
    else
      i.insert(i.end(), {base, base + 1, base + 2});
  }
  void FlatTri(Vector3 a, Vector3 b, Vector3 c, Vector3 n) {
    Tri(FlatVertex(a, n), FlatVertex(b, n), FlatVertex(c, n));
  }
};

Shape BoxShape() {
  Shape s;
  const Vector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& d : n) {
    // Picks an axis in the face's plane: it must be at right angles to d, so the y faces take x
    // and the others take y. For d = (1, 0, 0), a is y and b is z, and the corners are (0.5, ±0.5,
    // ±0.5).
    Vector3 a = std::fabs(d.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    Vector3 b = Vector3::Cross(d, a);
    Vector3 c = d * 0.5f;
    a = a * 0.5f;
    b = b * 0.5f;
    s.FlatTri(c - a - b, c + a - b, c + a + b, d);
    s.FlatTri(c - a - b, c + a + b, c - a + b, d);
  }
  s.min = Vector3(-0.5f, -0.5f, -0.5f);
  s.max = Vector3(0.5f, 0.5f, 0.5f);
  return s;
}

// A sphere of radius 0.5 whose upper half is raised and lower half lowered by
// `stretch`, with the band between them: stretch 0 a sphere, 0.5 a capsule.
// u runs around (arc length), v down the surface.
Shape RoundShape(float stretch) {
  Shape s;
  const int rings = 16, segs = 24;
  // One horizontal circle of vertices: theta is the angle from the top pole, y the lift given to
  // its half, v the distance down the surface from the pole.
  struct Ring {
    float theta, y, v;
  };
  // The equator is entered twice, once for each half, making 18 rings. The two copies sit 2 *
  // stretch apart and the strip between them is the capsule's straight side; for a sphere that
  // strip has no height.
  std::vector<Ring> rs;
  for (int i = 0; i <= rings / 2; ++i) {
    const float th = kPi * i / rings;
    rs.push_back({th, stretch, th * 0.5f});
  }
  for (int i = rings / 2; i <= rings; ++i) {
    const float th = kPi * i / rings;
    // Half the angle is the arc length on a radius of 0.5, and the side's height is added below
    // it. On a capsule v is about 0.785 at the upper equator and 1.785 at the lower one.
    rs.push_back({th, -stretch, th * 0.5f + 2 * stretch});
  }
  // The segment number is not wrapped: segment 24 lies on segment 0 but gets u = pi instead of 0.
  // Wrapping it would squeeze the whole picture backwards into the last strip.
  auto point = [&](const Ring& r, int sg) {
    const float phi = 2 * kPi * sg / segs;
    const Vector3 n(std::sin(r.theta) * std::cos(phi), std::cos(r.theta),
                    std::sin(r.theta) * std::sin(phi));
    const Vector3 t(-std::sin(phi), 0, std::cos(phi));
    const Vector3 down(std::cos(r.theta) * std::cos(phi), -std::sin(r.theta),
                       std::cos(r.theta) * std::sin(phi));
    return MakeVertex(n * 0.5f + Vector3(0, r.y, 0), n, t, down, phi * 0.5f, r.v);
  };
  // Joins neighbouring rings with two triangles per segment. At the poles one ring shrinks to a
  // point, so one triangle of each pair there has next to no area.
  for (size_t i = 0; i + 1 < rs.size(); ++i)
    for (int sg = 0; sg < segs; ++sg) {
      const Vertex p00 = point(rs[i], sg), p01 = point(rs[i], sg + 1);
      const Vertex p10 = point(rs[i + 1], sg), p11 = point(rs[i + 1], sg + 1);
      s.Tri(p00, p10, p11);
      s.Tri(p00, p11, p01);
    }
  // The capsule reaches from -1 to 1 in height, the sphere from -0.5 to 0.5.
  s.min = Vector3(-0.5f, -0.5f - stretch, -0.5f);
  s.max = Vector3(0.5f, 0.5f + stretch, 0.5f);
  return s;
}

Shape CylinderShape() {
  // Radius 0.5 and height 2, from y -1 to 1. Side vertices carry outward normals for smooth
  // shading, while the caps use their own flat vertices so the rim stays a sharp edge.
  Shape s;
  const int segs = 24;
  for (int sg = 0; sg < segs; ++sg) {
    const float a0 = 2 * kPi * sg / segs, a1 = 2 * kPi * (sg + 1) / segs;
    const Vector3 n0(std::cos(a0), 0, std::sin(a0)), n1(std::cos(a1), 0, std::sin(a1));
    const Vector3 t0(-std::sin(a0), 0, std::cos(a0)), t1(-std::sin(a1), 0, std::cos(a1));
    const Vector3 down(0, -1, 0);
    const Vector3 b0 = n0 * 0.5f + Vector3(0, -1, 0), b1 = n1 * 0.5f + Vector3(0, -1, 0);
    const Vector3 q0 = n0 * 0.5f + Vector3(0, 1, 0), q1 = n1 * 0.5f + Vector3(0, 1, 0);
    // u is the arc length on the radius of 0.5, and v runs from -1 at the top to 1 at the bottom,
    // so both are in object units as the tiling in the vertex shader expects.
    const Vertex vb0 = MakeVertex(b0, n0, t0, down, a0 * 0.5f, 1);
    const Vertex vb1 = MakeVertex(b1, n1, t1, down, a1 * 0.5f, 1);
    const Vertex vq0 = MakeVertex(q0, n0, t0, down, a0 * 0.5f, -1);
    const Vertex vq1 = MakeVertex(q1, n1, t1, down, a1 * 0.5f, -1);
    s.Tri(vb0, vq0, vq1);
    s.Tri(vb0, vq1, vb1);
    s.FlatTri(Vector3(0, 1, 0), q1, q0, Vector3(0, 1, 0));
    s.FlatTri(Vector3(0, -1, 0), b0, b1, Vector3(0, -1, 0));
  }
  s.min = Vector3(-0.5f, -1, -0.5f);
  s.max = Vector3(0.5f, 1, 0.5f);
  return s;
}

// A square of side 2 * half: the quad stands in the xy plane facing -z, the plane lies flat facing
// up. With half 5 the texture coordinates run from -4.5 to 5.5, so a tiled picture repeats ten
// times across an unscaled plane.
Shape PlaneShape(float half, bool quad) {
  Shape s;
  if (quad) {
    const Vector3 n(0, 0, -1);
    s.FlatTri({-half, -half, 0}, {-half, half, 0}, {half, half, 0}, n);
    s.FlatTri({-half, -half, 0}, {half, half, 0}, {half, -half, 0}, n);
    s.min = Vector3(-half, -half, 0);
    s.max = Vector3(half, half, 0);
  } else {
    const Vector3 n(0, 1, 0);
    s.FlatTri({-half, 0, -half}, {-half, 0, half}, {half, 0, half}, n);
    s.FlatTri({-half, 0, -half}, {half, 0, half}, {half, 0, -half}, n);
    s.min = Vector3(-half, 0, -half);
    s.max = Vector3(half, 0, half);
  }
  return s;
}

// Names of GL objects plus the bounds in the mesh's own space. A copy refers to the same GL
// objects, and destroying one frees nothing on the GPU.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  int count = 0;  // indices
  Vector3 min, max;
};

GpuMesh Upload(const Gl& gl, const void* verts, size_t vertBytes, const uint32_t* idx, size_t n,
               Vector3 min, Vector3 max) {
  // This compares sizes only; the order of the fields in the two structs has to agree as well,
  // because the attribute offsets below serve both.
  static_assert(sizeof(Vertex) == sizeof(ModelVertex), "one vertex layout for both");
  GpuMesh m;
  m.count = static_cast<int>(n);
  m.min = min;
  m.max = max;
  gl.GenVertexArrays(1, &m.vao);
  // The vertex array is bound before the buffers because it records the index buffer and the
  // attribute pointers. Drawing then needs no more than binding it.
  gl.BindVertexArray(m.vao);
  gl.GenBuffers(1, &m.vbo);
  gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertBytes), verts, GL_STATIC_DRAW);
  gl.GenBuffers(1, &m.ibo);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(uint32_t)), idx,
                GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
  gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
  gl.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
  for (GLuint a = 0; a < 4; ++a) gl.EnableVertexAttribArray(a);
  // Unbound so that later buffer or attribute calls cannot alter this mesh.
  gl.BindVertexArray(0);
  return m;
}

// ---- shaders ---------------------------------------------------------------

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTangent;
uniform mat4 uModel;
uniform mat4 uNormal;
uniform mat4 uViewProj;
uniform mat4 uLightVP;
uniform vec2 uTile;  // x 1: scale uv by the object's size along them; y 1/textureScale
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vTangent;
out vec2 vUv;
out vec3 vShadow;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(uNormal) * aNormal;
  vec3 t = mat3(uModel) * aTangent.xyz;
  vTangent = vec4(t, aTangent.w);
  vec2 uv = aUv;
  if (uTile.x > 0.5) {
    vec3 b = mat3(uModel) * (cross(aNormal, aTangent.xyz) * aTangent.w);
    uv *= vec2(length(t), length(b));
  }
  vUv = uv * uTile.y;
#ifdef SHADOWS
  vec3 n = normalize(vNormal);
  vShadow = (uLightVP * vec4(w.xyz + n * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
#else
  vShadow = vec3(0.0);
#endif
  gl_Position = uViewProj * w;
}
)";

// Lighting is summed in linear values and Encode turns the result into sRGB at the end. The
// defines choose the variant: SHADOWS, PCF for nine shadow samples instead of one, NORMALMAP.
// ShadowAt returns 1, fully lit, outside the map and fades to 1 towards the shadow distance, so
// the map's end leaves no hard edge. Point lights fall to zero at their range: at distance 5 of
// range 10 the factor is 0.75 * 0.75 / 26, about 0.022. Additive surfaces take no light, only
// their colour, emission and fog.
const char* kFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUv;
in vec3 vShadow;
uniform sampler2D uBaseTex;
uniform sampler2D uNormalTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;      // linear base colour and alpha
uniform vec3 uEmission;   // linear, added unlit
uniform vec2 uSurface;    // roughness, metalness
uniform vec2 uNormalMap;  // x 1 with a normal map, y its scale
uniform float uReceive;   // 1 when shadows fall on it
uniform int uMode;        // 0 opaque, 1 blended, 2 additive
uniform vec3 uLightDir;   // where the light shines to
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uSkyReflect;
uniform vec4 uPointPos[4];    // xyz, range
uniform vec4 uPointColor[4];  // rgb
uniform int uPointCount;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec4 uShadowParams;  // texel size, fade start, fade end, on
out vec4 fragColor;

float ShadowAt() {
#ifdef SHADOWS
  if (uShadowParams.w < 0.5 || uReceive < 0.5) return 1.0;
  vec3 p = vShadow;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  float lit;
#ifdef PCF
  float s = 0.0;
  float k = uShadowParams.x;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      s += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * k, p.z));
  lit = s / 9.0;
#else
  lit = texture(uShadowMap, p);
#endif
  float d = length(vWorld - uCameraPos);
  return mix(lit, 1.0, clamp((d - uShadowParams.y) / (uShadowParams.z - uShadowParams.y), 0.0, 1.0));
#else
  return 1.0;
#endif
}

// Normalised Blinn-Phong from roughness, with Schlick's Fresnel.
vec3 Specular(vec3 n, vec3 v, vec3 l, vec3 f0, float shininess) {
  vec3 h = normalize(l + v);
  float nh = max(dot(n, h), 0.0);
  float vh = max(dot(v, h), 0.0);
  vec3 f = f0 + (1.0 - f0) * pow(1.0 - vh, 5.0);
  return f * ((shininess + 8.0) / 8.0) * pow(nh, shininess);
}

vec3 Encode(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  vec3 lo = c * 12.92;
  vec3 hi = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
  return mix(lo, hi, step(vec3(0.0031308), c));
}

void main() {
  vec4 base = uColor * texture(uBaseTex, vUv);
  vec3 n = normalize(vNormal);
#ifdef NORMALMAP
  if (uNormalMap.x > 0.5) {
    vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
    vec3 b = cross(n, t) * vTangent.w;
    vec3 m = texture(uNormalTex, vUv).xyz * 2.0 - 1.0;
    m.xy *= uNormalMap.y;
    n = normalize(t * m.x + b * m.y + n * m.z);
  }
#endif
  vec3 v = normalize(uCameraPos - vWorld);
  float rough = clamp(uSurface.x, 0.04, 1.0);
  float metal = clamp(uSurface.y, 0.0, 1.0);
  float a = rough * rough;
  float shininess = clamp(2.0 / (a * a) - 2.0, 1.0, 2048.0);
  vec3 diffuse = base.rgb * (1.0 - metal);
  vec3 f0 = mix(vec3(0.04), base.rgb, metal);
  // Rough surfaces get little highlight; metals keep theirs.
  float specWeight = mix(1.0 - 0.7 * rough, 1.0, metal);

  vec3 c = diffuse * mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  // The surroundings in the surface's mirror direction: the sky above, the
  // ground's ambient below; what metals show most of.
  vec3 r = reflect(-v, n);
  vec3 env = mix(uGroundAmbient, uSkyReflect, clamp(r.y * 0.5 + 0.5, 0.0, 1.0));
  vec3 fe = f0 + (max(vec3(1.0 - rough), f0) - f0) * pow(1.0 - max(dot(n, v), 0.0), 5.0);
  c += fe * env * specWeight;
  vec3 l = -uLightDir;
  float nl = max(dot(n, l), 0.0);
  if (nl > 0.0) {
    float sh = ShadowAt();
    c += uLightColor * sh * nl * (diffuse + specWeight * Specular(n, v, l, f0, shininess));
  }
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 d = uPointPos[i].xyz - vWorld;
    float dist = length(d);
    float r = uPointPos[i].w;
    if (dist >= r) continue;
    vec3 pl = d / max(dist, 1e-4);
    float pnl = max(dot(n, pl), 0.0);
    float q = dist / r;
    float fall = (1.0 - q * q) * (1.0 - q * q) / (1.0 + dist * dist);
    c += uPointColor[i].rgb * fall * pnl * (diffuse + specWeight * Specular(n, v, pl, f0, shininess));
  }
  c += uEmission;
  float fd = uFogDensity * length(vWorld - uCameraPos);
  float fog = exp(-fd * fd);
  if (uMode == 2) {
    // Light added on top fades into the fog instead of turning fog-coloured.
    fragColor = vec4(Encode((base.rgb + uEmission) * fog * base.a), 1.0);
    return;
  }
  c = mix(uFogColor, c, fog);
  fragColor = vec4(Encode(c), base.a);
}
)";

// The shadow pass needs positions only, yet it draws from the same vertex arrays; attributes the
// shader does not declare are ignored.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightVP;
void main() { gl_Position = uLightVP * (uModel * vec4(aPos, 1.0)); }
)";

// The body is empty because the shadow framebuffer has no colour target; depth is written without
// it.
const char* kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// A linked shader with its uniform locations. A uniform that a variant compiles out gets location
// -1, which GL ignores when set, so the same code can feed the three variants.
struct Program {
  GLuint id = 0;
  GLint uModel, uNormal, uViewProj, uLightVP, uTile, uNormalOffset, uBaseTex, uNormalTex,
      uShadowMap, uColor, uEmission, uSurface, uNormalMap, uReceive, uMode, uLightDir, uLightColor,
      uSkyAmbient, uGroundAmbient, uSkyReflect, uPointPos, uPointColor, uPointCount, uCameraPos,
      uFogColor, uFogDensity, uShadowParams;
  // Needs id to name a linked program already, as InitProgram sees to.
  void Find(const Gl& gl) {
    auto u = [&](const char* n) { return gl.GetUniformLocation(id, n); };
    uModel = u("uModel");
    uNormal = u("uNormal");
    uViewProj = u("uViewProj");
    uLightVP = u("uLightVP");
    uTile = u("uTile");
    uNormalOffset = u("uNormalOffset");
    uBaseTex = u("uBaseTex");
    uNormalTex = u("uNormalTex");
    uShadowMap = u("uShadowMap");
    uColor = u("uColor");
    uEmission = u("uEmission");
    uSurface = u("uSurface");
    uNormalMap = u("uNormalMap");
    uReceive = u("uReceive");
    uMode = u("uMode");
    uLightDir = u("uLightDir");
    uLightColor = u("uLightColor");
    uSkyAmbient = u("uSkyAmbient");
    uGroundAmbient = u("uGroundAmbient");
    uSkyReflect = u("uSkyReflect");
    uPointPos = u("uPointPos");
    uPointColor = u("uPointColor");
    uPointCount = u("uPointCount");
    uCameraPos = u("uCameraPos");
    uFogColor = u("uFogColor");
    uFogDensity = u("uFogDensity");
    uShadowParams = u("uShadowParams");
  }
};

// What one draw needs, gathered before anything is drawn.
struct Item {
  // Points into Impl's shapes or into a cached model. The map does not move its entries and a
  // model's mesh lists are not changed after loading, so the pointer holds for the frame.
  const GpuMesh* mesh = nullptr;
  Mat4 model, normal;
  // Set when the model matrix has a negative determinant, as with a scale of (-1, 1, 1); DrawItem
  // then expects the opposite winding.
  bool mirrored = false;
  Color color;     // linear, alpha
  Color emission;  // linear
  GLuint tex = 0, normalTex = 0;
  float normalScale = 1;
  // At 0.8 the shader's highlight exponent is 2 / 0.8^4 - 2, about 2.9, a broad and weak shine.
  float roughness = 0.8f, metalness = 0;
  // True for the built-in shapes, whose pictures repeat with the object's size; models keep their
  // own texture coordinates.
  bool tile = false;
  float invTextureScale = 1;
  bool doubleSided = false;
  bool cast = true, receive = true;
  // AddItem also stores 3 for an object that is out of view but whose shadow may be needed.
  int mode = 0;  // 0 opaque, 1 blended, 2 additive
  Vector3 center;
  float radius = 0;
  float distance = 0;  // to the camera, for sorting blended items
};

}  // namespace

struct GlScene::Impl {
  Gl gl;
  // Shadows with nine samples and normal maps, shadows with one sample, and neither.
  Program high, low, lowFlat;
  GLuint depthProgram = 0;
  GLint depthModel = -1, depthLightVP = -1;
  // Indexed by the value of MeshShape, so the six shapes Init fills in must have values 0 to 5.
  GpuMesh shapes[6];
  GLuint white = 0, flatNormal = 0;

  // Material pictures: mipmapped, repeating; colour pictures stored as sRGB so the
  // sampler hands the shader linear values.
  std::map<std::pair<std::string, bool>, GLuint> fileTextures;
  // Keyed by the buffer's address. The entry also holds the shared pointer, which keeps the buffer
  // alive; otherwise a new buffer could get a freed address and be drawn with the old picture.
  std::map<std::pair<const PixelBuffer*, bool>,
           std::pair<std::shared_ptr<const PixelBuffer>, GLuint>>
      pixelTextures;

  struct GpuModel {
    std::shared_ptr<const ModelData> data;
    // Indexed exactly as data->meshes and their primitives; AddModel uses one pair of indices for
    // both.
    std::vector<std::vector<GpuMesh>> meshes;  // per mesh, per primitive
    // Indexed as data->materials, with 0 where a material has no usable picture.
    std::vector<GLuint> baseTex, normalTex;    // per material
  };
  std::map<std::string, GpuModel> models;  // by content path; data null when it failed
  // What has been reported already, so that a wrong node name is logged once and not once a frame.
  std::set<std::string> missingNodes;

  // Shadow map.
  GLuint shadowTex = 0, shadowFbo = 0;
  // The size last asked for. It stays set when the driver refuses the framebuffer, so the attempt
  // and its error are not repeated while the size stays the same; shadowFbo tells whether a map
  // exists.
  int shadowSize = 0;
  Mat4 lightVP;
  // Three different units: shadowTexel is a step in texture coordinates, normalOffset a length in
  // the world, shadowFar a distance from the camera.
  float shadowTexel = 0, normalOffset = 0, shadowFar = 50;
  bool shadowsOn = false;

  // This frame.
  Mat4 viewProj;
  std::array<Plane, 6> frustum, lightFrustum;
  // Rebuilt by Prepare and read by the shadow, opaque and translucent passes.
  std::vector<Item> items;
  Program* prog = nullptr;
  Vector3 lightDir, cameraPos;
  Color lightColor;
  // Four groups of four floats, laid out as the shader's vec4 arrays: position and range, then
  // colour.
  float points[16] = {}, pointColors[16] = {};
  int pointCount = 0;
  // Prepare sets this before anything loads a file, since FileTexture and Model ask it for content
  // paths.
  Engine* engine = nullptr;

  // Leaves the new texture bound on whichever unit is active; DrawItem binds its own textures
  // anyway.
  GLuint MakeTexture(int w, int h, const unsigned char* rgba, bool srgb) {
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, rgba);
    // The minifying filter reads the smaller levels, and without them the texture would be
    // incomplete.
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
  }

  GLuint FileTexture(const std::string& written, bool srgb) {
    if (written.empty()) return 0;
    const std::string path = written[0] == '@' ? written.substr(1) : written;
    // The colour space is part of the key, so one picture used both as a colour and as a normal
    // map becomes two textures.
    auto key = std::make_pair(path, srgb);
    if (auto it = fileTextures.find(key); it != fileTextures.end()) return it->second;
    // Creates the entry with 0 before reading. If reading or decoding fails, the 0 stays and later
    // calls return it without another attempt or message.
    GLuint& id = fileTextures[key];
    std::string data, why;
    if (!ReadWholeFile(engine->ContentPath(path).string(), data, why)) {
      log::Error("Texture " + path + " cannot be drawn: unreadable (the file " + why + ")");
      return 0;
    }
    std::vector<unsigned char> bytes(data.begin(), data.end());
    PixelBuffer px;
    std::string error;
    if (bytes.empty() ||
        !DecodePicture(bytes.data(), bytes.size(), Texture2D::kMaxPictureSide, px, error)) {
      log::Error("Texture " + path + " cannot be drawn: " + (error.empty() ? "unreadable" : error));
      return 0;
    }
    id = MakeTexture(px.width, px.height, px.rgba.data(), srgb);
    return id;
  }

  GLuint PixelTexture(const std::shared_ptr<const PixelBuffer>& px, bool srgb) {
    // The upload reads width * height * 4 bytes from the buffer, so one shorter than that is
    // refused. Callers take 0 as no texture.
    if (!px || px->width <= 0 || px->height <= 0 ||
        px->rgba.size() < static_cast<size_t>(px->width) * px->height * 4)
      return 0;
    auto key = std::make_pair(px.get(), srgb);
    if (auto it = pixelTextures.find(key); it != pixelTextures.end()) return it->second.second;
    const GLuint id = MakeTexture(px->width, px->height, px->rgba.data(), srgb);
    pixelTextures[key] = {px, id};
    return id;
  }

  GpuModel* Model(const std::string& written) {
    const std::string path = written[0] == '@' ? written.substr(1) : written;
    // A failed load stays in the map with null data and gives null here without another attempt.
    if (auto it = models.find(path); it != models.end())
      return it->second.data ? &it->second : nullptr;
    GpuModel& g = models[path];
    std::string error;
    g.data = LoadModel(engine->ContentPath("").lexically_normal(), path, error);
    if (!g.data) {
      log::Error("Model " + path + " cannot be drawn: " + error);
      return nullptr;
    }
    // Empty primitives are uploaded too, which keeps the indices in step with the model's data.
    for (const ModelMesh& mesh : g.data->meshes) {
      std::vector<GpuMesh> prims;
      for (const ModelPrimitive& p : mesh.primitives)
        prims.push_back(Upload(gl, p.vertices.data(), p.vertices.size() * sizeof(ModelVertex),
                               p.indices.data(), p.indices.size(), p.boundsMin, p.boundsMax));
      g.meshes.push_back(std::move(prims));
    }
    for (const ModelMaterial& m : g.data->materials) {
      // A named file wins over pixels held by the model. Colour pictures are converted from sRGB
      // by the sampler; normal maps hold directions, not colours, and must be read unconverted.
      g.baseTex.push_back(!m.baseColorTexture.empty() ? FileTexture(m.baseColorTexture, true)
                                                      : PixelTexture(m.baseColorPixels, true));
      g.normalTex.push_back(!m.normalTexture.empty() ? FileTexture(m.normalTexture, false)
                                                     : PixelTexture(m.normalPixels, false));
    }
    // Entries of a std::map stay where they are when others are added, so the pointer remains
    // good.
    return &g;
  }

  bool InitProgram(Program& p, const std::string& defines, std::string& error) {
    // The defines go in front of both texts, which is how one pair of sources yields the three
    // variants.
    const std::string vs = defines + kVertex, fs = defines + kFragment;
    p.id = LinkProgram(gl, vs.c_str(), fs.c_str(), error);
    if (!p.id) return false;
    p.Find(gl);
    gl.UseProgram(p.id);
    // Sampler units are stored in the program, so setting them once is enough. DrawItem and
    // SetFrameUniforms bind to these same units; the shadow map needs its own because a shadow
    // sampler may not share a unit with an ordinary one.
    gl.Uniform1i(p.uBaseTex, 0);
    gl.Uniform1i(p.uNormalTex, 1);
    gl.Uniform1i(p.uShadowMap, 2);
    return true;
  }

  void EnsureShadowMap(int size) {
    // Called once a frame, so the usual case ends here. A new size frees the old map and builds
    // another; size 0 only frees.
    if (shadowSize == size) return;
    if (shadowTex) gl.DeleteTextures(1, &shadowTex);
    if (shadowFbo) gl.DeleteFramebuffers(1, &shadowFbo);
    shadowTex = shadowFbo = 0;
    shadowSize = size;
    if (size == 0) return;
    gl.GenTextures(1, &shadowTex);
    gl.BindTexture(GL_TEXTURE_2D, shadowTex);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                  GL_UNSIGNED_INT, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes the sampler compare depths and return how much is lit, as sampler2DShadow requires.
    // Together with linear filtering, GL may blend neighbouring comparisons, which softens the
    // edges.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.GenFramebuffers(1, &shadowFbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // There is no colour attachment, so drawing to and reading from colour are both turned off.
    const GLenum none = GL_NONE;
    gl.DrawBuffers(1, &none);
    gl.ReadBuffer(GL_NONE);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      log::Error("Shadows are off: the driver refuses a depth-texture framebuffer");
      gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
      gl.DeleteFramebuffers(1, &shadowFbo);
      gl.DeleteTextures(1, &shadowTex);
      shadowFbo = shadowTex = 0;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // An orthographic box along the light around the sphere holding the camera's
  // view out to shadowFar; its centre snapped to whole texels so the shadows stand
  // still while the camera moves.
  void FitLight(const Camera& cam, float aspect) {
    const Transform& t = *cam.transform();
    const Vector3 f = t.forward(), p = t.position();
    // The centre's distance along the view and the radius of a sphere around everything seen up to
    // far. A sphere keeps its size when the camera turns, and with it the size of a texel.
    float c, r;
    const float far = std::min(shadowFar, cam.farClipPlane);
    if (cam.orthographic) {
      const float h = cam.orthographicSize, w = h * aspect;
      c = far / 2;
      r = std::sqrt(c * c + h * h + w * w);
    } else {
      // Half the vertical field of view in radians: degrees * pi / 180 / 2.
      const float th = std::tan(cam.fieldOfView * kPi / 360.0f);
      // The squared distance from the view axis to a corner of the far rectangle.
      const float k2 = far * far * th * th * (1 + aspect * aspect);
      // The centre at equal distance from the camera and the far corners. With a 60 degree view,
      // aspect 1 and far 50, k2 is about 1667 and both c and r come to 41.7; r is then rounded up
      // to 44. In a very wide view that centre would pass the far plane, so it stops there and the
      // corners alone set the radius.
      c = std::min(far, (far * far + k2) / (2 * far));
      r = std::sqrt((far - c) * (far - c) + k2);
    }
    // Round the radius up in steps, so the texel size stays put as the field of view eases.
    r = std::ceil(r / 4) * 4;
    const Vector3 centre = p + f * c;
    const Vector3 z = lightDir;
    // A light shining almost straight up or down is nearly parallel to y, and the cross product
    // would lose its direction.
    const Vector3 upRef = std::fabs(z.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const Vector3 x = Vector3::Cross(upRef, z).normalized();
    const Vector3 y = Vector3::Cross(z, x);
    // World size of one texel: with r 44 and 2048 texels it is 88 / 2048, about 0.043.
    const float texel = 2 * r / static_cast<float>(shadowSize);
    // Moves the box in whole texels across the light. With texels of 0.043, a centre at 10 snaps
    // to texel 232, about 9.97. Depth has no texel grid, so cz stays as it is.
    const float cx = std::floor(Vector3::Dot(x, centre) / texel) * texel;
    const float cy = std::floor(Vector3::Dot(y, centre) / texel) * texel;
    const float cz = Vector3::Dot(z, centre);
    const float back = 100.0f;  // casters between the light and the box still cast
    const float zn = cz - r - back, zf = cz + r;
    Mat4 m;
    const Vector3 rows[3] = {x, y, z};
    const float off[3] = {cx, cy, 0};
    for (int i = 0; i < 2; ++i) {
      // Maps the range from cx - r to cx + r onto -1 to 1, and the same for y.
      m.at(i, 0) = rows[i].x / r;
      m.at(i, 1) = rows[i].y / r;
      m.at(i, 2) = rows[i].z / r;
      m.at(i, 3) = -off[i] / r;
    }
    // Maps depth along the light so that zn becomes -1 and zf becomes 1, the range GL clips to.
    m.at(2, 0) = 2 * z.x / (zf - zn);
    m.at(2, 1) = 2 * z.y / (zf - zn);
    m.at(2, 2) = 2 * z.z / (zf - zn);
    m.at(2, 3) = -(zf + zn) / (zf - zn);
    lightVP = m;
    shadowTexel = 1.0f / static_cast<float>(shadowSize);
    // The shader shifts the looked-up point this far along the normal, 1.5 texels, so that a
    // surface does not shade itself because of the map's coarse grid.
    normalOffset = texel * 1.5f;
  }

  void Gather(Engine& e, const Camera& cam);
  void AddModel(MeshRenderer& r, const Mat4& objectM);
  void AddItem(Item it);
  void RenderShadows(FrameStats& stats);
  void SetFrameUniforms(Program& p);
  void DrawItem(const Item& it, FrameStats& stats);
};

GlScene::GlScene() : impl_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr needs the complete Impl to destroy it.
GlScene::~GlScene() = default;

// Set by Prepare, so it belongs to the frame prepared last.
const Mat4& GlScene::ViewProj() const { return impl_->viewProj; }

bool GlScene::Init(const Gl& gl, std::string& error) {
  Impl& m = *impl_;
  m.gl = gl;
  if (!m.InitProgram(m.high, "#define SHADOWS\n#define PCF\n#define NORMALMAP\n", error) ||
      !m.InitProgram(m.low, "#define SHADOWS\n", error) || !m.InitProgram(m.lowFlat, "", error))
    return false;
  m.depthProgram = LinkProgram(gl, kDepthVertex, kDepthFragment, error);
  if (!m.depthProgram) return false;
  m.depthModel = gl.GetUniformLocation(m.depthProgram, "uModel");
  m.depthLightVP = gl.GetUniformLocation(m.depthProgram, "uLightVP");
  const Shape shapes[6] = {BoxShape(),       RoundShape(0),        CylinderShape(),
                           RoundShape(0.5f), PlaneShape(5, false), PlaneShape(0.5f, true)};
  // Must list the shapes in the same order as the array above; the pair decides which mesh each
  // MeshShape value draws.
  const MeshShape order[6] = {MeshShape::Box,     MeshShape::Sphere, MeshShape::Cylinder,
                              MeshShape::Capsule, MeshShape::Plane,  MeshShape::Quad};
  for (int i = 0; i < 6; ++i) {
    const Shape& s = shapes[i];
    m.shapes[static_cast<int>(order[i])] =
        Upload(gl, s.v.data(), s.v.size() * sizeof(Vertex), s.i.data(), s.i.size(), s.min, s.max);
  }
  // As a normal, 128, 128, 255 decodes to about (0, 0, 1), the surface's own direction.
  const unsigned char white[4] = {255, 255, 255, 255}, flat[4] = {128, 128, 255, 255};
  m.white = m.MakeTexture(1, 1, white, false);
  m.flatNormal = m.MakeTexture(1, 1, flat, false);
  return true;
}

// Culls and finishes one item. It reads frustum, lightFrustum, shadowsOn and cameraPos, so Prepare
// has to set those before gathering.
void GlScene::Impl::AddItem(Item it) {
  const Vector3 lc = (it.mesh->min + it.mesh->max) * 0.5f;
  const Vector3 half = (it.mesh->max - it.mesh->min) * 0.5f;
  it.center = Apply(it.model, lc);
  // The longest column is the largest scale, so the sphere still encloses the mesh under uneven
  // scaling. A unit box scaled (2, 1, 1) gets 0.866 * 2 plus the small margin, about 1.733.
  const float s = std::max({Column(it.model, 0).magnitude(), Column(it.model, 1).magnitude(),
                            Column(it.model, 2).magnitude()});
  it.radius = half.magnitude() * s + 1e-3f;
  const bool seen = SphereVisible(frustum, it.center, it.radius);
  const bool casts =
      shadowsOn && it.cast && it.mode == 0 && SphereVisible(lightFrustum, it.center, it.radius);
  if (!seen && !casts) return;
  // An object outside the view can still throw its shadow into it. Neither drawing pass picks up
  // mode 3, but RenderShadows does.
  if (!seen) it.mode = 3;  // shadow only
  float det = 1;
  it.normal = NormalMatrix(it.model, det);
  it.mirrored = det < 0;
  it.distance = (it.center - cameraPos).magnitude();
  items.push_back(it);
}

void GlScene::Impl::AddModel(MeshRenderer& r, const Mat4& objectM) {
  GpuModel* g = Model(r.mesh.path.empty() ? r.mesh.name : r.mesh.path);
  if (!g) return;
  const ModelData& d = *g->data;
  int start = -1;
  if (!r.node.empty()) {
    // A negative index means the node does not exist; start left at -1 means the whole model is
    // drawn.
    start = d.FindNode(r.node);
    if (start < 0) {
      const std::string key =
          std::to_string(reinterpret_cast<uintptr_t>(&r)) + "/" + r.node + "/" + r.mesh.path;
      if (missingNodes.insert(key).second)
        log::Error("Model " + r.mesh.path + " has no node \"" + r.node + "\" for " +
                   r.gameObject()->name());
      return;
    }
  }
  Mat4 root = objectM;
  if (r.fit) {
    // Each axis fills the unit box as the built-in box does, so the object's own scale
    // gives the model back its proportions; a flat axis keeps the largest axis' factor.
    Vector3 mn, mx;
    d.Bounds(start, mn, mx);
    const Vector3 size = mx - mn;
    const float big = std::max({size.x, size.y, size.z});
    if (big > 1e-6f) {
      const Vector3 c = (mn + mx) * 0.5f;
      // Axes thinner than a thousandth of the largest count as flat. A size of (4, 2, 0) gives the
      // factors 0.25, 0.5 and 0.25 instead of a division by zero.
      const float flat = big * 1e-3f;
      const float kx = size.x > flat ? 1.0f / size.x : 1.0f / big;
      const float ky = size.y > flat ? 1.0f / size.y : 1.0f / big;
      const float kz = size.z > flat ? 1.0f / size.z : 1.0f / big;
      Mat4 fit;
      fit.at(0, 0) = kx;
      fit.at(1, 1) = ky;
      fit.at(2, 2) = kz;
      // Brings the centre of the bounds to the origin; a point p ends up at (p - c) * k.
      fit.at(0, 3) = -c.x * kx;
      fit.at(1, 3) = -c.y * ky;
      fit.at(2, 3) = -c.z * kz;
      // Multiplied on the right, so the model is fitted to the unit box before the object's own
      // scale, rotation and position apply.
      root = root * fit;
    }
  }
  const Color rc = Linear(r.color);
  // This is 0 both without a path and when the file cannot be loaded; the material's own picture
  // is used in either case.
  const GLuint overrideTex = r.texture.path.empty() ? 0 : FileTexture(r.texture.path, true);
  const GLuint overrideNormal = r.normalMap.path.empty() ? 0 : FileTexture(r.normalMap.path, false);
  const Color em = Linear(r.emission);
  // Depth first through the node tree; `placed` is the node's world matrix.
  std::vector<std::pair<int, Mat4>> stack;
  if (start >= 0) {
    // The chosen node's own position, rotation and scale are left out, so it sits at the object's
    // origin.
    stack.push_back({start, root});
  } else {
    for (int n : d.roots)
      if (n >= 0 && n < static_cast<int>(d.nodes.size())) {
        const ModelNode& node = d.nodes[n];
        stack.push_back({n, root * Trs(node.position, node.rotation, node.scale)});
      }
  }
  // Limits the walk to fewer than 100000 nodes, so a node tree that loops back on itself still
  // ends.
  int guard = 0;
  while (!stack.empty() && ++guard < 100000) {
    auto [n, placed] = stack.back();
    stack.pop_back();
    const ModelNode& node = d.nodes[n];
    // Children are pushed before the mesh test below, because a node without a mesh still passes
    // its placement on to them.
    for (int c : node.children)
      if (c >= 0 && c < static_cast<int>(d.nodes.size())) {
        const ModelNode& child = d.nodes[c];
        stack.push_back({c, placed * Trs(child.position, child.rotation, child.scale)});
      }
    if (node.mesh < 0 || node.mesh >= static_cast<int>(g->meshes.size())) continue;
    const ModelMesh& mesh = d.meshes[node.mesh];
    for (size_t p = 0; p < mesh.primitives.size(); ++p) {
      const int mi = mesh.primitives[p].material;
      static const ModelMaterial kDefault = [] {
        ModelMaterial m;
        m.baseColor = Color(0.6f, 0.6f, 0.6f, 1);
        return m;
      }();
      // An index that is negative or past the end falls back to the grey default material.
      const bool hasMat = mi >= 0 && mi < static_cast<int>(d.materials.size());
      const ModelMaterial& mat = hasMat ? d.materials[mi] : kDefault;
      Item it;
      it.mesh = &g->meshes[node.mesh][p];
      if (it.mesh->count == 0) continue;
      it.model = placed;
      // The renderer's colour tints the material by multiplication, while emission below is added.
      it.color = Color(rc.r * mat.baseColor.r, rc.g * mat.baseColor.g, rc.b * mat.baseColor.b,
                       rc.a * mat.baseColor.a);
      it.emission = Color(em.r + mat.emissive.r, em.g + mat.emissive.g, em.b + mat.emissive.b);
      it.tex = overrideTex ? overrideTex : hasMat ? g->baseTex[mi] : 0;
      it.normalTex = overrideNormal ? overrideNormal : hasMat ? g->normalTex[mi] : 0;
      it.normalScale = mat.normalScale;
      it.roughness = hasMat ? mat.roughness : r.roughness;
      it.metalness = hasMat ? mat.metallic : r.metalness;
      it.doubleSided = mat.doubleSided;
      it.cast = r.castShadows;
      it.receive = r.receiveShadows;
      // Additive wins over blending. Otherwise either the combined alpha or the material's own
      // flag asks for blending: a renderer alpha of 0.5 makes even an opaque material translucent.
      it.mode = r.additive ? 2 : (it.color.a < 0.999f || mat.blend) ? 1 : 0;
      AddItem(it);
    }
  }
}

void GlScene::Impl::RenderShadows(FrameStats& stats) {
  gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  gl.Viewport(0, 0, shadowSize, shadowSize);
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LESS);
  gl.DepthMask(GL_TRUE);
  gl.Clear(GL_DEPTH_BUFFER_BIT);
  // Both faces: single-sided planes and quads cast too. The slope-scaled offset
  // keeps lit faces from shadowing themselves.
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_POLYGON_OFFSET_FILL);
  gl.PolygonOffset(1.5f, 2.0f);
  gl.UseProgram(depthProgram);
  gl.UniformMatrix4fv(depthLightVP, 1, GL_FALSE, lightVP.m);
  for (const Item& it : items) {
    // Blended and additive items cast no shadow; shadow-only items are drawn nowhere but here.
    if (!it.cast || (it.mode != 0 && it.mode != 3)) continue;
    // An item can be in the camera's view and still lie outside the light's box, beyond the shadow
    // distance for example.
    if (!SphereVisible(lightFrustum, it.center, it.radius)) continue;
    gl.UniformMatrix4fv(depthModel, 1, GL_FALSE, it.model.m);
    gl.BindVertexArray(it.mesh->vao);
    gl.DrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += it.mesh->count / 3;
  }
  gl.BindVertexArray(0);
  gl.Disable(GL_POLYGON_OFFSET_FILL);
  // Leaves framebuffer 0 bound and the viewport at the shadow map's size, so the caller has to set
  // its own target and viewport before DrawOpaque.
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Sends what is the same for the whole frame. Both drawing passes call it, so another program used
// between them does no harm.
void GlScene::Impl::SetFrameUniforms(Program& p) {
  gl.UseProgram(p.id);
  gl.UniformMatrix4fv(p.uViewProj, 1, GL_FALSE, viewProj.m);
  gl.UniformMatrix4fv(p.uLightVP, 1, GL_FALSE, lightVP.m);
  gl.Uniform1f(p.uNormalOffset, shadowsOn ? normalOffset : 0.0f);
  gl.Uniform3f(p.uLightDir, lightDir.x, lightDir.y, lightDir.z);
  gl.Uniform3f(p.uLightColor, lightColor.r, lightColor.g, lightColor.b);
  // Hemisphere ambient: the ambient colour, brightened overhead towards the sky
  // (the backdrop's overhead colour, else the sky colour), darker and warmer below.
  const Color amb = Linear(RenderSettings::ambientLight);
  const Color top = Linear(RenderSettings::backdrop.empty() ? RenderSettings::skyColor
                                                            : RenderSettings::backdropColor);
  // Works out to a + 0.15 * t: an ambient of 0.2 under a sky of 0.8 gives 0.32.
  auto sky = [&](float a, float t) { return std::max(a, a * 1.15f + (t - a) * 0.15f); };
  gl.Uniform3f(p.uSkyAmbient, sky(amb.r, top.r), sky(amb.g, top.g), sky(amb.b, top.b));
  gl.Uniform3f(p.uGroundAmbient, amb.r * 0.6f, amb.g * 0.52f, amb.b * 0.42f);
  // A little below the sky's own brightness, so gun metal stays grey under a blue sky.
  auto mirror = [&](float a, float t) { return std::max(a, 0.6f * t); };
  gl.Uniform3f(p.uSkyReflect, mirror(amb.r, top.r), mirror(amb.g, top.g), mirror(amb.b, top.b));
  gl.Uniform4fv(p.uPointPos, 4, points);
  gl.Uniform4fv(p.uPointColor, 4, pointColors);
  // The four slots are sent whatever their use, and may hold lights of an earlier frame; this
  // count stops the shader from reading those.
  gl.Uniform1i(p.uPointCount, pointCount);
  gl.Uniform3f(p.uCameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
  const Color fc = Linear(RenderSettings::fogColor);
  gl.Uniform3f(p.uFogColor, fc.r, fc.g, fc.b);
  // A density of 0 makes the shader's fog factor exp(0) = 1, which leaves colours as they are.
  gl.Uniform1f(p.uFogDensity, RenderSettings::fog ? RenderSettings::fogDensity : 0.0f);
  // Shadows fade out over the last fifth of their distance, from 40 to 50 at high quality.
  gl.Uniform4f(p.uShadowParams, shadowTexel, shadowFar * 0.8f, shadowFar, shadowsOn ? 1.0f : 0.0f);
  gl.ActiveTexture(GL_TEXTURE2);
  gl.BindTexture(GL_TEXTURE_2D, shadowsOn ? shadowTex : 0);
  gl.ActiveTexture(GL_TEXTURE0);
}

void GlScene::Impl::DrawItem(const Item& it, FrameStats& stats) {
  const Program& p = *prog;
  gl.UniformMatrix4fv(p.uModel, 1, GL_FALSE, it.model.m);
  gl.UniformMatrix4fv(p.uNormal, 1, GL_FALSE, it.normal.m);
  gl.Uniform4f(p.uColor, it.color.r, it.color.g, it.color.b, std::clamp(it.color.a, 0.0f, 1.0f));
  gl.Uniform3f(p.uEmission, it.emission.r, it.emission.g, it.emission.b);
  gl.Uniform2f(p.uSurface, it.roughness, it.metalness);
  gl.Uniform2f(p.uNormalMap, it.normalTex ? 1.0f : 0.0f, it.normalScale);
  gl.Uniform1f(p.uReceive, it.receive ? 1.0f : 0.0f);
  gl.Uniform1i(p.uMode, it.mode);
  // A box face scaled to 4 units wide with a texture scale of 2 gets u from 0 to 4 * 0.5 = 2, so
  // the picture repeats twice across it.
  gl.Uniform2f(p.uTile, it.tile ? 1.0f : 0.0f, it.invTextureScale);
  gl.ActiveTexture(GL_TEXTURE1);
  gl.BindTexture(GL_TEXTURE_2D, it.normalTex ? it.normalTex : flatNormal);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, it.tex ? it.tex : white);
  if (it.doubleSided) {
    gl.Disable(GL_CULL_FACE);
  } else {
    gl.Enable(GL_CULL_FACE);
    // Front faces are wound clockwise; a mirrored matrix turns that over, and without the switch
    // the visible side would be culled.
    gl.FrontFace(it.mirrored ? GL_CCW : GL_CW);
  }
  gl.BindVertexArray(it.mesh->vao);
  gl.DrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.triangles += it.mesh->count / 3;
}

// Low quality draws no shadows: on the software renderer the shadow pass costs
// about a third of a frame (see tools/frame_bench.sh). The one-tap program stays
// for turning them back on.
constexpr bool kLowShadows = false;

// The order matters: view, lights and shadow setup come before the items, because AddItem culls
// against them, and the shadow pass comes last, because it draws those items.
void GlScene::Prepare(Engine& e, const Camera& cam, int width, int height, bool high,
                      FrameStats& stats) {
  Impl& m = *impl_;
  m.engine = &e;
  // A height of 0 would divide by zero, so the aspect becomes 1.
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  m.viewProj = ViewProjection(cam, aspect);
  m.frustum = Frustum(m.viewProj);
  m.cameraPos = cam.transform()->position();
  // The first enabled directional light; a scene without one gets a soft light from
  // above so its shapes still read (and no shadows).
  bool haveLight = false;
  m.lightDir = Vector3(0.3f, -1.0f, 0.5f).normalized();
  Color lc(0.8f, 0.8f, 0.8f);
  struct Point {
    float d;
    Light* l;
  };
  std::vector<Point> points;
  for (Light* l : FindObjectsOfType<Light>()) {
    if (!l->isActiveAndEnabled()) continue;
    // Further directional lights are skipped, as the shader has room for one.
    if (l->type == LightType::Directional && !haveLight) {
      haveLight = true;
      m.lightDir = l->transform()->forward().normalized();
      lc = Color(l->color.r, l->color.g, l->color.b);
      lc = Linear(lc);
      lc = Color(lc.r * l->intensity, lc.g * l->intensity, lc.b * l->intensity);
    } else if (l->type == LightType::Point && l->range > 0 && l->intensity > 0) {
      points.push_back({(l->transform()->position() - m.cameraPos).magnitude(), l});
    }
  }
  // A light found above is already linear and scaled by its intensity; only the default colour
  // still needs converting.
  if (!haveLight) lc = Linear(lc);
  m.lightColor = lc;
  // The shader takes four point lights, so the nearest to the camera are kept: of six, the two
  // farthest drop out.
  std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.d < b.d; });
  m.pointCount = static_cast<int>(std::min<size_t>(points.size(), 4));
  for (int i = 0; i < m.pointCount; ++i) {
    const Light& l = *points[i].l;
    const Vector3 p = l.transform()->position();
    const Color c = Linear(l.color);
    m.points[i * 4 + 0] = p.x;
    m.points[i * 4 + 1] = p.y;
    m.points[i * 4 + 2] = p.z;
    m.points[i * 4 + 3] = l.range;
    m.pointColors[i * 4 + 0] = c.r * l.intensity;
    m.pointColors[i * 4 + 1] = c.g * l.intensity;
    m.pointColors[i * 4 + 2] = c.b * l.intensity;
    m.pointColors[i * 4 + 3] = 0;
  }
  const bool wantShadows = haveLight && (high || kLowShadows);
  // Without shadows the size is 0, which releases the map.
  m.EnsureShadowMap(wantShadows ? (high ? 2048 : 1024) : 0);
  m.shadowsOn = wantShadows && m.shadowFbo != 0;
  // The high program keeps its shadow code even when shadows are off; uShadowParams then tells it
  // to treat the surface as lit.
  m.prog = high ? &m.high : m.shadowsOn ? &m.low : &m.lowFlat;
  stats.shadowSize = m.shadowsOn ? m.shadowSize : 0;
  if (m.shadowsOn) {
    // Set before FitLight, which sizes the box by it; SetFrameUniforms takes the fade from the
    // same value.
    m.shadowFar = high ? 50.0f : 35.0f;
    m.FitLight(cam, aspect);
    m.lightFrustum = Frustum(m.lightVP);
  }

  m.items.clear();
  for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
    if (!r->isVisible()) continue;
    const Transform& t = *r->transform();
    const Mat4 objectM = Trs(t.position(), t.rotation(), t.lossyScale());
    // A renderer with a model path draws the model, whatever its shape says.
    if (!r->mesh.path.empty()) {
      m.AddModel(*r, objectM);
      continue;
    }
    if (r->shape == MeshShape::None) continue;
    Item it;
    it.mesh = &m.shapes[static_cast<int>(r->shape)];
    it.model = objectM;
    it.color = Linear(r->color);
    it.emission = Linear(r->emission);
    it.tex = r->texture.path.empty() ? 0 : m.FileTexture(r->texture.path, true);
    it.normalTex = r->normalMap.path.empty() ? 0 : m.FileTexture(r->normalMap.path, false);
    it.roughness = r->roughness;
    it.metalness = r->metalness;
    it.tile = true;
    // The lower limit keeps a texture scale of 0 from dividing by zero.
    it.invTextureScale = 1.0f / std::max(r->textureScale, 1e-3f);
    it.cast = r->castShadows;
    it.receive = r->receiveShadows;
    it.mode = r->additive ? 2 : r->color.a < 0.999f ? 1 : 0;
    m.AddItem(it);
  }
  if (m.shadowsOn) m.RenderShadows(stats);
}

// Needs Prepare to have run this frame. Items go in the order found, since the depth test decides
// what is visible.
void GlScene::DrawOpaque(FrameStats& stats) {
  Impl& m = *impl_;
  const Gl& gl = m.gl;
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LESS);
  gl.DepthMask(GL_TRUE);
  gl.Disable(GL_BLEND);
  gl.Enable(GL_CULL_FACE);
  gl.CullFace(GL_BACK);
  m.SetFrameUniforms(*m.prog);
  for (const Item& it : m.items)
    if (it.mode == 0) m.DrawItem(it, stats);
  gl.BindVertexArray(0);
  // The last item may have been mirrored and left the winding turned over.
  gl.FrontFace(GL_CW);
}

// Runs after DrawOpaque, so that the opaque surfaces are already there to be blended over and
// their depths hide what lies behind them.
void GlScene::DrawTranslucent(FrameStats& stats) {
  Impl& m = *impl_;
  const Gl& gl = m.gl;
  std::vector<const Item*> blended, added;
  for (const Item& it : m.items)
    if (it.mode == 1)
      blended.push_back(&it);
    else if (it.mode == 2)
      added.push_back(&it);
  if (!blended.empty() || !added.empty()) {
    // Back to front, so nearer glass covers farther.
    std::sort(blended.begin(), blended.end(),
              [](const Item* a, const Item* b) { return a->distance > b->distance; });
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LESS);
    // Translucent items test depth but do not write it, so one of them cannot cut away another
    // that is drawn later.
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    m.SetFrameUniforms(*m.prog);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Item* it : blended) m.DrawItem(*it, stats);
    // Plain addition gives the same sum in any order, so these are not sorted. The shader has
    // already multiplied the colour by alpha and fog.
    gl.BlendFunc(GL_ONE, GL_ONE);
    for (const Item* it : added) m.DrawItem(*it, stats);
    gl.BindVertexArray(0);
  }
  gl.FrontFace(GL_CW);
  // Clearing the depth buffer obeys this mask; left off, the next clear would do nothing. The
  // state below is reset even when nothing was drawn, so what follows starts without depth test,
  // blending or culling.
  gl.DepthMask(GL_TRUE);
  gl.Disable(GL_BLEND);
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_CULL_FACE);
}

}  // namespace engine::backend

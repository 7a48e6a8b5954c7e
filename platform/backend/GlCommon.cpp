/*
 * Builds the matrix that takes world points to clip space and turns pairs of shader bodies into
 * linked programs. LinkProgram compiles both stages through Compile, which asks IsGlEs which
 * version line to put in front, and hands back 0 with the driver's log in `error` when a stage or
 * the link fails. Nothing is kept between calls, and the shader functions need a current GL
 * context.
 */
#include "platform/backend/GlCommon.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/media/Camera.h"

namespace engine::backend {

// World to clip space of a camera looking along its +z in the left-handed, y-up
// world: view rows are the camera's right, up and forward; the projection maps
// depth near..far to -1..1 with w = view z.
Mat4 ViewProjection(const Camera& cam, float aspect) {
  const Transform& t = *cam.transform();
  const Vector3 r = t.right(), u = t.up(), f = t.forward(), p = t.position();
  Mat4 view;
  const Vector3 rows[3] = {r, u, f};
  for (int i = 0; i < 3; ++i) {
    view.at(i, 0) = rows[i].x;
    view.at(i, 1) = rows[i].y;
    view.at(i, 2) = rows[i].z;
    view.at(i, 3) = -(rows[i].x * p.x + rows[i].y * p.y + rows[i].z * p.z);
  }
  // A near plane of 0 becomes 0.01, and a far plane at or before it moves 0.01 past it, so that fa
  // - n does not reach zero in the divisions below.
  const float n = std::max(0.01f, cam.nearClipPlane), fa = std::max(n + 0.01f, cam.farClipPlane);
  Mat4 proj;
  if (cam.orthographic) {
    const float h = cam.orthographicSize, w = h * aspect;
    proj.at(0, 0) = 1 / w;
    proj.at(1, 1) = 1 / h;
    proj.at(2, 2) = 2 / (fa - n);
    proj.at(2, 3) = -(fa + n) / (fa - n);
  } else {
    const float fy = 1.0f / std::tan(cam.fieldOfView * 3.14159265f / 360.0f);
    proj.at(0, 0) = fy / aspect;
    proj.at(1, 1) = fy;
    // With near 1 and far 3 these two are 2 and -3: depth 1 gives (2 - 3) / 1 = -1 and depth 3
    // gives (6 - 3) / 3 = 1.
    proj.at(2, 2) = (fa + n) / (fa - n);
    proj.at(2, 3) = -2 * fa * n / (fa - n);
    proj.at(3, 2) = 1;
    proj.at(3, 3) = 0;
  }
  return proj * view;
}

bool IsGlEs(const Gl& gl) {
  const char* v = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
  return v && std::strstr(v, "OpenGL ES");
}

namespace {

GLuint Compile(const Gl& gl, GLenum kind, const char* body, std::string& error) {
  const std::string version = IsGlEs(gl) ? "#version 300 es\n" : "#version 330 core\n";
  const std::string src = version + body;
  const char* p = src.c_str();
  GLuint s = gl.CreateShader(kind);
  gl.ShaderSource(s, 1, &p, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    gl.DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint LinkProgram(const Gl& gl, const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(gl, GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(gl, GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    gl.DeleteShader(v);
    return 0;
  }
  GLuint p = gl.CreateProgram();
  gl.AttachShader(p, v);
  gl.AttachShader(p, f);
  gl.LinkProgram(p);
  // While attached, the shaders are only marked for deletion; GL frees them together with the
  // program.
  gl.DeleteShader(v);
  gl.DeleteShader(f);
  GLint ok = 0;
  gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shaders do not link: ") + log;
    return 0;
  }
  return p;
}

}  // namespace engine::backend

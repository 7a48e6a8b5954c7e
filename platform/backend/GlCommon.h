/*
 * One macro list of functions drives everything about GL here: struct Gl expands it once into
 * pointer members and once more, inside Load, into the code that fills them. Drawing code receives
 * a loaded Gl by reference and calls through its members, so Load has to succeed, with a context
 * current, before LinkProgram, IsGlEs or any drawing. Mat4 carries transforms in the memory order
 * GL reads, so its array goes to UniformMatrix4fv without a transpose. ViewProjection returns such
 * a matrix for a camera and a width-to-height ratio.
 */
#pragma once
// What the OpenGL drawing code shares: the GL functions (loaded through SDL, no
// loader library), a column-major matrix, the camera's view-projection and
// shader building. Shaders are written for OpenGL 3.3 core and OpenGL ES 3.0 alike:
// Link prefixes the matching #version line.
#include <GL/glcorearb.h>
#include <SDL.h>

#include <string>

#include "platform/Math.h"

namespace engine {
// A declaration is enough because ViewProjection takes the camera by reference; the sources that
// look inside it include Camera.h themselves.
class Camera;
}

namespace engine::backend {

// The GL functions we use, loaded through SDL (no loader library).
#define IRONVALE_GL_FUNCTIONS(X)                                                          \
  X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                                        \
  X(PFNGLCLEARPROC, Clear, glClear)                                                       \
  X(PFNGLVIEWPORTPROC, Viewport, glViewport)                                              \
  X(PFNGLENABLEPROC, Enable, glEnable)                                                    \
  X(PFNGLDISABLEPROC, Disable, glDisable)                                                 \
  X(PFNGLBLENDFUNCPROC, BlendFunc, glBlendFunc)                                           \
  X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                                           \
  X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                                           \
  X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)                                           \
  X(PFNGLCULLFACEPROC, CullFace, glCullFace)                                              \
  X(PFNGLGETSTRINGPROC, GetString, glGetString)                                           \
  X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                                  \
  X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                                  \
  X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                               \
  X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                                     \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)                      \
  X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                                  \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                               \
  X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                                  \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation)                \
  X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                                     \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                                  \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)                   \
  X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                                        \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)                \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)                      \
  X(PFNGLUNIFORM4FPROC, Uniform4f, glUniform4f)                                           \
  X(PFNGLUNIFORM3FPROC, Uniform3f, glUniform3f)                                           \
  X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                                           \
  X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                                           \
  X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                           \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)                         \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)                         \
  X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                                        \
  X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                                        \
  X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                                        \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)                               \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)             \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray) \
  X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                                        \
  X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                                     \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)                            \
  X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                                     \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                                        \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                               \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                               \
  X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                                     \
  X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                                        \
  X(PFNGLSCISSORPROC, Scissor, glScissor)                                                 \
  X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)                                  \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                               \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)                \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                               \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv, glUniform4fv)                                        \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv, glUniform3fv)                                        \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, glGenerateMipmap)                            \
  X(PFNGLTEXPARAMETERFPROC, TexParameterf, glTexParameterf)                               \
  X(PFNGLGETINTEGERVPROC, GetIntegerv, glGetIntegerv)                                     \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset, glPolygonOffset)                               \
  X(PFNGLCOLORMASKPROC, ColorMask, glColorMask)                                           \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)                         \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)                \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)                         \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, glFramebufferTexture2D)          \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus)    \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, glGenRenderbuffers)                      \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, glDeleteRenderbuffers)             \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, glBindRenderbuffer)                      \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample,              \
    glRenderbufferStorageMultisample)                                                     \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, glFramebufferRenderbuffer) \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, glBlitFramebuffer)                         \
  X(PFNGLDRAWBUFFERSPROC, DrawBuffers, glDrawBuffers)                                     \
  X(PFNGLREADBUFFERPROC, ReadBuffer, glReadBuffer)

// A table of plain function pointers, one member for each entry of the list above, null until Load
// fills it. Adding a function means adding one X line: the type, the member name used by callers,
// and the exact exported symbol. The member and its loading then follow from the same line and
// cannot drift apart. Copying the struct copies the pointers only; it owns no GL object.
struct Gl {
// Uses the type and the member name and ignores the symbol: the first entry becomes
// `PFNGLCLEARCOLORPROC ClearColor = nullptr;`. The macro is undefined right after use, so it does
// not leak into files that include this header.
#define IRONVALE_GL_FIELD(type, name, sym) type name = nullptr;
  IRONVALE_GL_FUNCTIONS(IRONVALE_GL_FIELD)
#undef IRONVALE_GL_FIELD
  bool Load(std::string& missing) {
// Expands to one lookup and one check for each entry. `#sym` turns the symbol into the string that
// SDL looks up, and the same string goes into `missing`, so the caller can name the function the
// driver lacks. The first failure returns at once: members before it are set, the failed one and
// those after it are null on a fresh struct, and the table must not be used for drawing.
#define IRONVALE_GL_LOAD(type, name, sym)                     \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#sym)); \
  if (!name) {                                                \
    missing = #sym;                                           \
    return false;                                             \
  }
    // Every entry is required, with no optional ones. A function added to the list must therefore
    // exist in desktop OpenGL and in OpenGL ES alike, or start-up fails on the one without it.
    IRONVALE_GL_FUNCTIONS(IRONVALE_GL_LOAD)
#undef IRONVALE_GL_LOAD
    return true;
  }
};

// Column-major 4x4 matrix.
struct Mat4 {
  // Starts as the identity, so code that builds a matrix sets only the elements that differ.
  // ViewProjection relies on this: its orthographic branch leaves the bottom row at 0, 0, 0, 1,
  // while the perspective branch has to set element (3, 3) to 0 itself.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Rows and columns count from 0 and are not checked. The column is the slow index: at(0, 3), the
  // x translation, is m[12], and at(3, 0) is m[3].
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  // The product applied to a column vector applies `b` first and this matrix second, which is why
  // the camera code writes proj * view. Swapping the operands gives a different transform.
  Mat4 operator*(const Mat4& b) const {
    // The result is built in a separate matrix, because each element needs a whole row and a whole
    // column of the unchanged operands; this also makes a = a * b work.
    Mat4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        // Row i of this matrix against column j of `b`. Multiplying by an identity leaves a single
        // nonzero term, so the other operand comes back as it was.
        for (int k = 0; k < 4; ++k) s += at(i, k) * b.at(k, j);
        r.at(i, j) = s;
      }
    return r;
  }
};

// World to clip space of a camera (see ViewProjection in GlCommon.cpp).
Mat4 ViewProjection(const Camera& cam, float aspect);

// True when the context is OpenGL ES (shaders then start "#version 300 es").
bool IsGlEs(const Gl& gl);
// Compiles and links a vertex and a fragment shader body; 0 with `error` set.
GLuint LinkProgram(const Gl& gl, const char* vertexBody, const char* fragmentBody,
                   std::string& error);

}  // namespace engine::backend

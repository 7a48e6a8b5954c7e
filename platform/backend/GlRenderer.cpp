/*
 * Draws a whole frame through OpenGL: the 3D scene with its backdrop and particles, then the flat
 * layers of UI, immediate-mode GUI and ad placeholders. Init must succeed with a GL context
 * current before Draw is called. Draw chooses the target, has the scene, sky and particle helpers
 * draw into it, resolves it to the window when multisampled, and then puts the flat layers on top
 * as textured quads. Pictures, fonts, rendered text and layouts are cached in Impl across frames.
 * ReadPixels and WritePng turn a drawn frame into an image file.
 */
#include "platform/backend/GlRenderer.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <png.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/WholeFile.h"
#include "platform/backend/GlCommon.h"
#include "platform/backend/GlParticles.h"
#include "platform/backend/GlScene.h"
#include "platform/backend/GlSky.h"
#include "platform/gui/GuiModule.h"
#include "platform/media/Camera.h"
#include "platform/media/ImageDecode.h"
#include "platform/media/Light.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/QualitySettings.h"
#include "platform/media/RenderSettings.h"
#include "platform/sdk/AdSdk.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiModule.h"

namespace engine::backend {

namespace fs = std::filesystem;

namespace {

// Takes positions in window pixels with the origin at the bottom left: on a 1280 wide window x = 0
// becomes -1, 640 becomes 0 and 1280 becomes 1.
const char* kFlatVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The colour multiplies the texture, so white text can be tinted to any colour, and a plain
// rectangle is the one-pixel white texture times its colour.
const char* kFlatFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * uColor; }
)";

// A plain handle with the size in pixels. It does not delete its texture, so whoever drops an
// entry calls DeleteTextures first. An id of 0 means there is nothing to draw.
struct Tex {
  GLuint id = 0;
  int w = 0, h = 0;
};

// The system's sans font as fontconfig picks it (the user's and the distribution's choice),
// scalable and in a format SDL_ttf reads. Empty when fontconfig has none.
fs::path FontconfigSans() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  fs::path found;
  FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:scalable=true"));
  if (want) {
    // Both substitutions must come before the match: the first applies the configured rules for
    // "sans-serif", the second fills in defaults for whatever the pattern leaves open.
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, want, &result)) {
      FcChar8* file = nullptr;
      FcChar8* format = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file &&
          FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch && format) {
        const std::string kind = reinterpret_cast<const char*>(format);
        std::error_code ec;
        // The best match may still be in a format not wanted here, or name a file that is gone;
        // `found` then stays empty and the caller moves on to its fixed paths.
        if ((kind == "TrueType" || kind == "CFF") &&
            fs::is_regular_file(reinterpret_cast<const char*>(file), ec))
          found = reinterpret_cast<const char*>(file);
      }
      // The file and format strings belong to the match pattern, so they are copied into `kind`
      // and `found` before it is destroyed.
      FcPatternDestroy(match);
    }
    FcPatternDestroy(want);
  }
  FcConfigDestroy(config);
  return found;
}

}  // namespace

// Tries the sources from most to least specific and returns the first hit: a .ttf shipped with the
// content, fontconfig's choice, a few well-known paths, then any .ttf under the system font
// folders. An empty path means no font at all. With several shipped fonts the pick follows the
// directory's own order, which is unspecified.
fs::path FindFontFile(const fs::path& contentDir) {
  std::error_code ec;
  const fs::path fonts = contentDir / "assets" / "fonts";
  if (fs::is_directory(fonts, ec))
    for (const auto& entry : fs::directory_iterator(fonts, ec)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".ttf" || ext == ".TTF") return entry.path();
    }
  if (fs::path sans = FontconfigSans(); !sans.empty()) return sans;
  // Without fontconfig's answer: DejaVu Sans (Debian's fonts-dejavu-core), then its usual
  // stand-ins.
  const char* const known[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
      "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
  };
  for (const char* k : known)
    if (fs::is_regular_file(k, ec)) return k;
  // Any TrueType font of the system, as a last resort.
  for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
    if (!fs::is_directory(root, ec)) continue;
    // Steps with increment(ec) because ++ would throw on a directory error; an error here just
    // ends the search of this root.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->path().extension() == ".ttf") return it->path();
  }
  return {};
}

// All state of the renderer, kept out of the header. The caches fill on first use during drawing
// and hand out references or pointers into their maps. Those stay valid while other entries are
// added, but not after a cache is emptied, which Piece and Layout do when theirs grow too large.
struct GlRenderer::Impl {
  Gl gl;
  fs::path contentDir;
  GLuint flatProgram = 0;
  GlScene scene;
  GlSky sky;
  bool skyReady = false;
  GlParticles particles;
  bool particlesReady = false;
  FrameStats stats;
  // The multisampled target of the 3D scene at high quality (0 at low).
  GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
  int msaaW = 0, msaaH = 0, msaaSamples = 0;
  GLuint flatVao = 0, flatVbo = 0;
  Tex white;
  std::map<std::string, Tex> images;  // by asset path; id 0 when it would not load
  // Run-time pictures by their pixels (kept alive here so the key stays theirs).
  std::map<const PixelBuffer*, std::pair<std::shared_ptr<const PixelBuffer>, Tex>> pictures;
  fs::path fontFile;
  std::map<std::pair<int, int>, TTF_Font*> fonts;  // by pixel size and TTF style
  std::map<std::string, Tex> texts;
  std::map<std::string, ui::TextBlock> layouts;
  bool fontWarned = false;
  int width = 0, height = 0;

  // The font's own measures, installed for the whole engine while a font is open,
  // so layout components size texts to what is drawn here.
  struct FontMetrics : ui::TextMetrics {
    // Set by Init before the metrics are installed; each method reaches the fonts through it.
    Impl* m = nullptr;
    float Width(std::string_view s, int px, bool bold, bool italic) override {
      TTF_Font* f = m->FontOf(px, bold, italic);
      int w = 0, h = 0;
      // The view need not end in a zero byte, which SDL_ttf expects, so it is copied into a string
      // first. No font, an empty text or a failed measurement counts as zero width.
      if (!f || s.empty() || TTF_SizeUTF8(f, std::string(s).c_str(), &w, &h) != 0) return 0;
      return static_cast<float>(w);
    }
    float LineHeight(int px) override {
      TTF_Font* f = m->FontOf(px, false, false);
      // Without an open font the height is estimated from the size: 20 pixels give 23.4.
      return f ? static_cast<float>(TTF_FontLineSkip(f)) : 1.17f * static_cast<float>(px);
    }
    float Ascent(int px) override {
      TTF_Font* f = m->FontOf(px, false, false);
      return f ? static_cast<float>(TTF_FontAscent(f)) : 0.93f * static_cast<float>(px);
    }
  } metrics;
  bool metricsInstalled = false;

  ~Impl() {
    // The engine holds a pointer to `metrics`, which is part of this object, so it is taken back
    // before anything else goes.
    if (metricsInstalled) ui::SetTextMetrics(nullptr);
    // Fonts have to be closed before TTF_Quit. The cache also holds nulls for fonts that would not
    // open, hence the check.
    for (auto& [key, f] : fonts)
      if (f) TTF_CloseFont(f);
    // Init can fail before it reaches TTF_Init, so the library is shut down only if it is running.
    if (TTF_WasInit()) TTF_Quit();
  }

  GLuint Link(const char* vs, const char* fs, std::string& error) {
    return LinkProgram(gl, vs, fs, error);
  }

  GLint U(GLuint program, const char* name) { return gl.GetUniformLocation(program, name); }

  // Makes a texture from 8-bit RGBA rows and leaves it bound. `pitch` is the distance between rows
  // in bytes and may exceed w * 4.
  Tex Upload(int w, int h, const unsigned char* rgba, int pitch) {
    Tex t{0, w, h};
    gl.GenTextures(1, &t.id);
    gl.BindTexture(GL_TEXTURE_2D, t.id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL counts the row length in pixels: a pitch of 1024 bytes is 256 pixels, even for a picture
    // 250 wide. It is set back to 0 below so that later uploads are not read with this stride.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // No mipmaps are made, and GL's default minifying filter needs them; without this line the
    // texture would be incomplete and would not sample properly.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
  }

  // A picture of the content by asset path, decoded once.
  const Tex& Image(Engine& e, const std::string& path) {
    auto it = images.find(path);
    if (it != images.end()) return it->second;
    // The entry is made before loading. When reading or decoding fails it stays with id 0, so a
    // bad picture is reported once and not read again on every frame.
    Tex& t = images[path];
    // A regular file only, never blocking, and refused from its size past the common
    // cap (the decoder refuses pictures whose pixels would pass 64 MiB as well).
    std::string data, why;
    if (!ReadWholeFile(e.ContentPath(path).string(), data, why)) {
      log::Error("Picture " + path + " cannot be drawn: unreadable (the file " + why + ")");
      return t;
    }
    std::vector<unsigned char> bytes(data.begin(), data.end());
    PixelBuffer px;
    std::string error;
    if (bytes.empty() ||
        !DecodePicture(bytes.data(), bytes.size(), Texture2D::kMaxPictureSide, px, error)) {
      log::Error("Picture " + path + " cannot be drawn: " + (error.empty() ? "unreadable" : error));
      return t;
    }
    t = Upload(px.width, px.height, px.rgba.data(), px.width * 4);
    return t;
  }

  TTF_Font* FontOf(int px, bool bold, bool italic) {
    // Sizes are kept within 4 to 400 pixels before the lookup, so 2 and 4 share one font.
    px = std::clamp(px, 4, 400);
    const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    if (auto it = fonts.find({px, style}); it != fonts.end()) return it->second;
    TTF_Font* f = fontFile.empty() ? nullptr : TTF_OpenFont(fontFile.c_str(), px);
    if (f && style) TTF_SetFontStyle(f, style);
    if (!f && !fontWarned) {
      fontWarned = true;
      log::Error(
          "No font to draw text with (install fonts-dejavu-core or put a .ttf in "
          "assets/fonts/): " +
          std::string(TTF_GetError()));
    }
    // A null is stored as well, so a size that would not open is not tried again for each text.
    fonts[{px, style}] = f;
    return f;
  }

  // One piece of a line in white, at that size and style, cached.
  const Tex* Piece(const std::string& text, int px, bool bold, bool italic) {
    if (text.empty()) return nullptr;
    // Size, style marks, a slash, then the text: bold italic "Play" at 24 pixels is "24bi/Play".
    // The slash keeps a text that starts with a digit or a letter apart from the size and style.
    const std::string key =
        std::to_string(px) + (bold ? "b" : "") + (italic ? "i" : "") + "/" + text;
    if (auto it = texts.find(key); it != texts.end()) return it->second.id ? &it->second : nullptr;
    if (texts.size() > 4096) {  // text changes every frame in places (timers): start over
      // The textures are deleted before their entries go. This also ends the life of pointers
      // returned earlier, so a caller must use each piece before asking for the next, as TextIn
      // does.
      for (auto& [k, t] : texts) gl.DeleteTextures(1, &t.id);
      texts.clear();
    }
    // Stays in the map with id 0 if any step below fails; the lookup above then answers null
    // without rendering again.
    Tex& t = texts[key];
    TTF_Font* f = FontOf(px, bold, italic);
    if (!f) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!s) return nullptr;
    // SDL_ttf's own surface format differs from what Upload expects; RGBA32 means the bytes lie in
    // R, G, B, A order on any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    t = Upload(rgba->w, rgba->h, static_cast<unsigned char*>(rgba->pixels), rgba->pitch);
    SDL_FreeSurface(rgba);
    return &t;
  }

  // The lines of a text, laid out as the layout components measure it, cached.
  const ui::TextBlock& Layout(const std::string& text, bool rich, int fontSize, const Color& color,
                              float scale, float wrap) {
    char head[96];
    // Everything that changes the layout goes into the key, the colour included because the runs
    // carry it. Scale is kept to four decimals, wrap width to two and colour to three, so values
    // that differ by less share a layout.
    std::snprintf(head, sizeof head, "%d/%d/%.4f/%.2f/%.3f,%.3f,%.3f,%.3f/", rich ? 1 : 0, fontSize,
                  scale, wrap, color.r, color.g, color.b, color.a);
    const std::string key = head + text;
    if (auto it = layouts.find(key); it != layouts.end()) return it->second;
    // Emptying the cache invalidates references returned before, so a block must not be held
    // across another Layout call.
    if (layouts.size() > 512) layouts.clear();
    return layouts[key] = ui::LayoutText(text, rich, fontSize, color, scale, wrap, metrics);
  }

  // A textured quad by its corners (screen pixels, bottom-left origin): bottom-left,
  // top-left, top-right, bottom-right. Texture rows run from the top.
  // `uv` is the part of the picture shown, as fractions from its bottom-left corner
  // (the pieces of a sliced image); texture rows run from the top.
  void Quad(const Vector2 c[4], GLuint tex, const Color& color, const Rect& uv = Rect(0, 0, 1, 1)) {
    // The rectangle counts from the picture's bottom, texture coordinates from its top row, so v
    // is flipped: the top quarter, y 0.75 and height 0.25, gives vb = 0.25 and vt = 0.
    const float u0 = uv.x, u1 = uv.x + uv.width, vb = 1 - uv.y, vt = 1 - (uv.y + uv.height);
    const float v[] = {c[0].x, c[0].y, u0, vb, c[1].x, c[1].y, u0, vt, c[2].x, c[2].y, u1, vt,
                       c[0].x, c[0].y, u0, vb, c[2].x, c[2].y, u1, vt, c[3].x, c[3].y, u1, vb};
    // A texture of 0, meaning none or one that failed to load, becomes the white pixel, so the
    // quad is drawn in its plain colour. Program, vertex array and texture unit must already be
    // set, which Draw's `flat` does.
    gl.BindTexture(GL_TEXTURE_2D, tex ? tex : white.id);
    gl.Uniform4f(U(flatProgram, "uColor"), color.r, color.g, color.b, color.a);
    gl.BindBuffer(GL_ARRAY_BUFFER, flatVbo);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
    ++stats.drawCalls;
    stats.triangles += 2;
  }
  void Rect2(const Rect& r, GLuint tex, const Color& color) {
    const Vector2 c[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    Quad(c, tex, color);
  }
  // Text placed in a rectangle (screen pixels, bottom-left origin) by a TextAnchor:
  // fontSize units at `scale` pixels each, every run in its own size, colour and
  // style, the runs of a line on one baseline.
  void TextIn(const Rect& r, const std::string& text, bool rich, int fontSize, float scale,
              TextAnchor anchor, const Color& color, bool wrap) {
    if (text.empty() || fontFile.empty()) return;
    // A wrap width of 0 is passed when the text should not be wrapped. The block is a reference
    // into the layout cache; the loop below calls Piece and the metrics but not Layout, so it
    // stays valid.
    const ui::TextBlock& block = Layout(text, rich, fontSize, color, scale, wrap ? r.width : 0);
    const std::vector<Vector2> starts = ui::PlaceLines(block, r, anchor);
    for (size_t i = 0; i < block.lines.size(); ++i) {
      const ui::TextLine& line = block.lines[i];
      for (const ui::TextPiece& p : line.pieces) {
        const ui::TextRun& run = block.runs[p.run];
        const Tex* t = Piece(p.text, run.size, run.bold, run.italic);
        if (!t) continue;
        // Offsets are rounded to whole pixels so that glyphs are not smeared by the linear filter
        // when the line itself starts on a pixel.
        const float x = starts[i].x + std::round(p.x);
        // Moves a smaller run down until the baselines meet: with the line's baseline 30 pixels
        // down and a run whose ascent is 20, the run's top sits 10 pixels below the line's.
        const float top = starts[i].y - std::round(line.baseline - metrics.Ascent(run.size));
        Rect2(Rect(x, top - static_cast<float>(t->h), static_cast<float>(t->w),
                   static_cast<float>(t->h)),
              t->id, run.color);
      }
    }
  }
  void TextIn(const Rect& r, const std::string& text, int px, TextAnchor anchor, const Color& color,
              bool wrap) {
    TextIn(r, text, false, px, 1.0f, anchor, color, wrap);
  }
  Rect FromGui(const Rect& g) const {
    // GUI rectangles count y down from the top. On a 720 high window, y 10 with height 40 becomes
    // a bottom edge at 670.
    return Rect(g.x, static_cast<float>(height) - g.y - g.height, g.width, g.height);
  }

  void DrawScene(Engine& e);
  bool EnsureMsaa(int samples);
  GLuint Picture(const std::shared_ptr<const PixelBuffer>& px) {
    auto it = pictures.find(px.get());
    if (it != pictures.end()) return it->second.second.id;
    // Upload reads width * height * 4 bytes, so a buffer shorter than that is turned away. Nothing
    // is cached then, and the quad falls back to plain colour.
    if (px->width <= 0 || px->height <= 0 ||
        px->rgba.size() < static_cast<size_t>(px->width) * px->height * 4)
      return 0;
    Tex t = Upload(px->width, px->height, px->rgba.data(), px->width * 4);
    // Holding the shared pointer keeps the address from being reused by another buffer while it
    // serves as the key.
    pictures[px.get()] = {px, t};
    return t.id;
  }
  // Pictures nobody but us holds any more are let go.
  void DropUnusedPictures() {
    for (auto it = pictures.begin(); it != pictures.end();) {
      // A count of 1 means that only this map still holds the pixels. Draw calls this after the UI
      // is drawn, so nothing drawn in the frame loses its texture early.
      if (it->second.first.use_count() == 1) {
        gl.DeleteTextures(1, &it->second.second.id);
        it = pictures.erase(it);
      } else {
        ++it;
      }
    }
  }
  void DrawUi(Engine& e);
  void DrawGui(Engine& e);
  void DrawAds();
  void DrawBackdrop();
  Tex skyGradient;
  Color skyTop, skyLow;  // the colours skyGradient was made for
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defaulted here and not in the header, because the unique_ptr needs the complete Impl to delete
// it.
GlRenderer::~GlRenderer() = default;

// Loads the GL functions first, since everything after needs them. The flat program, the scene and
// SDL_ttf are required and fail Init with `error` set; a missing font only means that text is not
// drawn.
bool GlRenderer::Init(const fs::path& contentDir, std::string& error) {
  Impl& m = *impl_;
  m.contentDir = contentDir;
  std::string missing;
  if (!m.gl.Load(missing)) {
    error = "the OpenGL driver lacks " + missing;
    return false;
  }
  m.flatProgram = m.Link(kFlatVertex, kFlatFragment, error);
  if (!m.flatProgram) return false;
  if (!m.scene.Init(m.gl, error)) return false;
  // The sky and the particles are extras: without them the scene is still drawn.
  std::string why;
  m.skyReady = m.sky.Init(m.gl, why);
  if (!m.skyReady) log::Error("The sky is drawn plain: " + why);
  std::string pwhy;
  m.particlesReady = m.particles.Init(m.gl, pwhy);
  if (!m.particlesReady) log::Error("Particles are not drawn: " + pwhy);
  // The vertex array remembers both attributes and the buffer they read from: 16 bytes a vertex,
  // position at 0 and texture coordinate at 8. Quad can then refill flatVbo without describing the
  // layout again.
  m.gl.GenVertexArrays(1, &m.flatVao);
  m.gl.BindVertexArray(m.flatVao);
  m.gl.GenBuffers(1, &m.flatVbo);
  m.gl.BindBuffer(GL_ARRAY_BUFFER, m.flatVbo);
  m.gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  m.gl.EnableVertexAttribArray(0);
  m.gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                           reinterpret_cast<void*>(2 * sizeof(float)));
  m.gl.EnableVertexAttribArray(1);
  const unsigned char px[4] = {255, 255, 255, 255};
  m.white = m.Upload(1, 1, px, 4);
  if (TTF_Init() != 0) {
    error = std::string("SDL_ttf does not start: ") + TTF_GetError();
    return false;
  }
  m.fontFile = FindFontFile(contentDir);
  if (m.fontFile.empty()) {
    log::Error("No TrueType font found: text is not drawn (install fonts-dejavu-core)");
  } else {
    m.metrics.m = &m;
    // Installed only when a font file was found; otherwise the layout code keeps the measures it
    // already has.
    ui::SetTextMetrics(&m.metrics);
    m.metricsInstalled = true;
  }
  return true;
}

// The multisampled colour and depth the scene is drawn into at high quality,
// resolved into the window's framebuffer before the UI. False when the driver
// refuses (the scene is then drawn straight into the window).
bool GlRenderer::Impl::EnsureMsaa(int samples) {
  if (samples > 0) {
    GLint most = 0;
    gl.GetIntegerv(GL_MAX_SAMPLES, &most);
    // The driver's limit may be lower than asked. Fewer than 2 samples would smooth nothing, so
    // that counts as no multisampling.
    samples = std::min(samples, static_cast<int>(most));
    if (samples < 2) samples = 0;
  }
  // The renderbuffers have a fixed size, so a new window size or sample count means deleting and
  // rebuilding them.
  if (msaaFbo && samples == msaaSamples && width == msaaW && height == msaaH) return true;
  if (msaaFbo) {
    gl.DeleteFramebuffers(1, &msaaFbo);
    gl.DeleteRenderbuffers(1, &msaaColor);
    gl.DeleteRenderbuffers(1, &msaaDepth);
    msaaFbo = msaaColor = msaaDepth = 0;
  }
  msaaSamples = samples;
  msaaW = width;
  msaaH = height;
  // Asking for 0 samples is how Draw frees the target when quality drops: the old one is already
  // deleted at this point.
  if (samples == 0 || width <= 0 || height <= 0) return false;
  gl.GenRenderbuffers(1, &msaaColor);
  gl.BindRenderbuffer(GL_RENDERBUFFER, msaaColor);
  gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  gl.GenRenderbuffers(1, &msaaDepth);
  gl.BindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
  gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  gl.GenFramebuffers(1, &msaaFbo);
  gl.BindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
  // Colour and depth must have the same sample count and size to be complete, and a driver may
  // still refuse the combination.
  const bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    static bool warned = false;
    if (!warned) log::Error("No multisample anti-aliasing: the driver refuses the framebuffer");
    warned = true;
    gl.DeleteFramebuffers(1, &msaaFbo);
    gl.DeleteRenderbuffers(1, &msaaColor);
    gl.DeleteRenderbuffers(1, &msaaDepth);
    msaaFbo = msaaColor = msaaDepth = 0;
    // Keep the refused count, so it is not tried again every frame.
    return false;
  }
  return true;
}

// Draws the items in list order, later ones over earlier ones, since the flat quads all lie at the
// same depth.
void GlRenderer::Impl::DrawUi(Engine& e) {
  for (const UiDrawItem& item : ui::CollectUiDrawList(e)) {
    if (item.clipped) {
      if (item.clip.width <= 0 || item.clip.height <= 0) continue;
      // Scissor takes whole pixels, so the clip is widened outwards: from 10.4 to 20.2 becomes a
      // start of 10 and a width of 11, which keeps partly covered edge pixels.
      const int x0 = static_cast<int>(std::floor(item.clip.xMin()));
      const int y0 = static_cast<int>(std::floor(item.clip.yMin()));
      gl.Enable(GL_SCISSOR_TEST);
      gl.Scissor(x0, y0, static_cast<int>(std::ceil(item.clip.xMax())) - x0,
                 static_cast<int>(std::ceil(item.clip.yMax())) - y0);
    }
    if (item.kind == UiDrawItem::Kind::Image) {
      // Run-time pixels take precedence over a sprite path; with neither, the item is a plain
      // coloured rectangle.
      GLuint tex = item.pixels           ? Picture(item.pixels)
                   : item.sprite.empty() ? 0
                                         : Image(e, item.sprite).id;
      Quad(item.corners, tex, item.color, item.uv);
    } else {
      // Font sizes are canvas units; the element's scale is the canvas's scale on screen.
      const float scale = item.scale > 0 ? item.scale : 1.0f;
      TextIn(item.rect, item.text, item.richText, item.fontSize > 0 ? item.fontSize : 14, scale,
             item.alignment, item.color, true);
    }
    // Switched off after each clipped item, or the next unclipped one would be cut to this
    // rectangle.
    if (item.clipped) gl.Disable(GL_SCISSOR_TEST);
  }
}

void GlRenderer::Impl::DrawGui(Engine& e) {
  (void)e;
  for (const GuiCommand& c : gui::LastGuiPass()) {
    const Rect r = FromGui(c.rect);
    const int px = c.style.fontSize > 0 ? c.style.fontSize : 16;
    const Color tint = c.tint;
    auto background = [&](Color base) {
      // Pressed wins over hovered, as a pressed control is usually under the pointer too.
      const Texture2D& bg = c.active  ? c.style.active.background
                            : c.hover ? c.style.hover.background
                                      : c.style.normal.background;
      GLuint tex = bg.path.empty() ? 0 : Image(e, bg.path).id;
      // A loaded picture is shown in its own colours, changed only by the tint. When it did not
      // load, the grey base remains so that the control can still be seen.
      if (tex) base = Color(1, 1, 1, 1);
      Rect2(r, tex, Color(base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a));
    };
    switch (c.kind) {
      case GuiCommandKind::Label:
        TextIn(r, c.text, px, c.style.alignment, c.color, c.style.wordWrap);
        break;
      case GuiCommandKind::Box:
        background(Color(0.1f, 0.1f, 0.1f, 0.6f));
        TextIn(r, c.text, px, TextAnchor::UpperCenter, c.color, true);
        break;
      case GuiCommandKind::Button: {
        const float l = !c.enabled ? 0.15f : c.active ? 0.2f : c.hover ? 0.4f : 0.3f;
        background(Color(l, l, l, 0.9f));
        TextIn(r, c.text, px, TextAnchor::MiddleCenter, c.color, true);
        break;
      }
      case GuiCommandKind::Texture:
        if (!c.texture.empty()) Rect2(r, Image(e, c.texture).id, tint);
        break;
      case GuiCommandKind::Slider: {
        Rect2(Rect(r.x, r.y + r.height / 2 - 2, r.width, 4), 0, Color(0.3f, 0.3f, 0.3f, 0.9f));
        const float span = c.maxValue - c.minValue;
        // An empty range puts the knob at the left end instead of dividing by zero, and a value
        // outside the range is held at the nearer end.
        const float f = span != 0 ? std::clamp((c.value - c.minValue) / span, 0.0f, 1.0f) : 0.0f;
        // The knob is 12 pixels wide, so its left edge travels over the width less 12: in a 112
        // pixel slider half way is 50, and the knob ends flush with the right edge.
        Rect2(Rect(r.x + f * (r.width - 12), r.y, 12, r.height), 0, Color(0.8f, 0.8f, 0.8f, 1));
        break;
      }
    }
  }
}

void GlRenderer::Impl::DrawAds() {
  // Sizes follow the placeholder, which scales with the screen like the UI.
  for (const sdk::AdPlaceholder& ad : sdk::AdSdk::Placeholders(width, height)) {
    const Rect& r = ad.rect;
    if (ad.kind == sdk::AdKind::Interstitial || ad.kind == sdk::AdKind::RewardedVideo) {
      Rect2(r, 0, Color(0.05f, 0.05f, 0.05f, 0.92f));
      TextIn(r, ad.label, std::max(12, static_cast<int>(r.height / 22)), TextAnchor::MiddleCenter,
             Color(1, 0.85f, 0.2f), false);
      continue;
    }
    Rect2(r, 0, Color(1, 0.85f, 0.2f, 0.95f));
    // The label fits the slot: small enough for its width and its height.
    const float byWidth = r.width / (0.55f * std::max<size_t>(ad.label.size(), 1));
    const int px = std::max(8, static_cast<int>(std::min(byWidth, r.height * 0.3f)));
    TextIn(r, ad.label, px, TextAnchor::MiddleCenter, Color(0, 0, 0), true);
  }
}

// The backdrop as a sky: its horizon colour at the horizon line of the camera's
// view, blending up into its colour overhead; below the horizon the horizon
// colour, which the fog of a weather matches.
void GlRenderer::Impl::DrawBackdrop() {
  const Color top = RenderSettings::backdropColor;
  // A horizon colour with zero alpha counts as not set, and the whole sky is then a single colour.
  const Color low = RenderSettings::backdropHorizon.a > 0 ? RenderSettings::backdropHorizon : top;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  float horizon = h / 2;
  if (Camera* cam = Camera::main(); cam && !cam->orthographic) {
    // Held short of straight up or down, where the square root below would be zero.
    const float up = std::clamp(cam->transform()->forward().y, -0.99f, 0.99f);
    const float fy = 1.0f / std::tan(cam->fieldOfView * 3.14159265f / 360.0f);
    // up / sqrt(1 - up * up) is the tangent of the camera's pitch. A level view puts the horizon
    // at mid-height; looking up lowers it: with a 90 degree field of view, up = 0.6 and h = 800 it
    // lies at 400 * (1 - 0.75) = 100.
    horizon = h / 2 * (1 - fy * up / std::sqrt(1 - up * up));
  }
  // The gradient depends on the two colours alone, so it is rebuilt only when one of them changes
  // and merely stretched to place otherwise.
  if (!skyGradient.id || !(skyTop == top) || !(skyLow == low)) {
    if (skyGradient.id) gl.DeleteTextures(1, &skyGradient.id);
    constexpr int kRows = 64;
    std::vector<unsigned char> px(kRows * 4);
    for (int y = 0; y < kRows; ++y) {
      const float t = static_cast<float>(y) / (kRows - 1);  // 0 overhead, 1 at the horizon
      // Squaring keeps the overhead colour for longer: half way down only a quarter of the horizon
      // colour is mixed in.
      const float k = t * t;
      const Color c(top.r + (low.r - top.r) * k, top.g + (low.g - top.g) * k,
                    top.b + (low.b - top.b) * k);
      px[y * 4 + 0] = static_cast<unsigned char>(std::lround(std::clamp(c.r, 0.f, 1.f) * 255));
      px[y * 4 + 1] = static_cast<unsigned char>(std::lround(std::clamp(c.g, 0.f, 1.f) * 255));
      px[y * 4 + 2] = static_cast<unsigned char>(std::lround(std::clamp(c.b, 0.f, 1.f) * 255));
      px[y * 4 + 3] = 255;
    }
    skyGradient = Upload(1, kRows, px.data(), 4);
    skyTop = top;
    skyLow = low;
  }
  const float band = h * 0.75f;  // the blend reaches its overhead colour this far up
  // Three rectangles fill the window: flat horizon colour below the line, the gradient band, and
  // the flat overhead colour above it. A horizon outside the window simply pushes some of them out
  // of view.
  if (horizon > 0) Rect2(Rect(0, 0, w, std::min(horizon, h)), 0, Color(low.r, low.g, low.b, 1));
  Rect2(Rect(0, horizon, w, band), skyGradient.id, Color::white());
  if (horizon + band < h) Rect2(Rect(0, horizon + band, w, h - horizon - band), 0, top);
}

void GlRenderer::Draw(Engine& e, int width, int height) {
  const auto started = std::chrono::steady_clock::now();
  Impl& m = *impl_;
  m.stats = FrameStats{};
  m.width = width;
  m.height = height;
  // Read every frame: the settings screen and scenarios change it at any time, and
  // what each level needs is made on first use.
  const bool high = QualitySettings::high();
  Camera* cam = Camera::main();
  // Runs before the framebuffer and viewport are chosen below, so bindings it changes do not
  // affect where the scene is drawn.
  if (cam) m.scene.Prepare(e, *cam, width, height, high, m.stats);
  bool msaa = false;
  if (high) {
    if (m.msaaFbo && m.msaaW == width && m.msaaH == height)
      msaa = true;
    else if (!(m.msaaSamples == -1 && m.msaaW == width && m.msaaH == height))
      msaa = m.EnsureMsaa(4);
    if (!msaa) m.msaaSamples = -1;  // refused for this size: not asked again
  } else if (m.msaaFbo) {
    m.EnsureMsaa(0);
  }
  m.stats.msaaSamples = msaa ? m.msaaSamples : 0;
  m.gl.BindFramebuffer(GL_FRAMEBUFFER, msaa ? m.msaaFbo : 0);
  m.gl.Viewport(0, 0, width, height);
  const Color& sky = RenderSettings::skyColor;
  m.gl.ClearColor(sky.r, sky.g, sky.b, 1);
  // glClear obeys the depth mask, so depth would not be cleared if writes had been left off.
  m.gl.DepthMask(GL_TRUE);
  m.gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Sets what Quad relies on. It is called again before each group of flat drawing, because the
  // scene, sky and particle code may bind programs, vertex arrays and blending of their own in
  // between.
  auto flat = [&] {
    m.gl.Enable(GL_BLEND);
    m.gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m.gl.UseProgram(m.flatProgram);
    m.gl.BindVertexArray(m.flatVao);
    m.gl.ActiveTexture(GL_TEXTURE0);
    m.gl.Uniform1i(m.U(m.flatProgram, "uTexture"), 0);
    m.gl.Uniform2f(m.U(m.flatProgram, "uScreen"), static_cast<float>(width),
                   static_cast<float>(height));
  };
  // A space backdrop is the layer in front of the sky material.
  if (!RenderSettings::backdrop.empty()) {
    if (m.skyReady && cam) {
      m.sky.Draw(m.gl, *cam, width, height);
      ++m.stats.drawCalls;
      m.stats.triangles += 1;
    } else {
      flat();
      m.DrawBackdrop();
    }
  }
  if (cam) {
    // Opaque geometry goes first so that its depth is there to hide particles behind it;
    // translucent surfaces come last and blend over both.
    m.scene.DrawOpaque(m.stats);
    if (m.particlesReady) {
      m.gl.Enable(GL_DEPTH_TEST);
      m.gl.DepthFunc(GL_LESS);
      m.gl.DepthMask(GL_FALSE);
      m.particles.Draw(m.gl, m.scene.ViewProj(), *cam, high);
      m.gl.DepthMask(GL_TRUE);
    }
    m.scene.DrawTranslucent(m.stats);
  }
  if (msaa) {
    // Averages the samples into the window's framebuffer. Such a blit needs equal rectangles on
    // both sides; depth is left out, as the flat layers do not need the scene's.
    m.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m.msaaFbo);
    m.gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    m.gl.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    m.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  m.gl.Viewport(0, 0, width, height);
  flat();
  // The order is the stacking: GUI covers UI, and ad placeholders cover both.
  m.DrawUi(e);
  m.DrawGui(e);
  m.DrawAds();
  m.DropUnusedPictures();
  // Time spent on the CPU issuing the frame; work the GPU does later is not counted.
  m.stats.cpuMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// Refers to the live counters, which the next Draw resets; copy them to keep a frame's values.
const FrameStats& GlRenderer::LastFrameStats() const { return impl_->stats; }

// Reads from the framebuffer bound for reading, which after Draw is the window's. Returns tightly
// packed RGBA rows from the top, ready for WritePng.
std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) {
  Impl& m = *impl_;
  std::vector<uint8_t> up(static_cast<size_t>(width) * height * 4);
  m.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  m.gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
  // GL rows run from the bottom; pictures from the top.
  std::vector<uint8_t> down(up.size());
  const size_t row = static_cast<size_t>(width) * 4;
  // With three rows, row 0 of the result comes from row 2, row 1 from itself and row 2 from row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(&down[static_cast<size_t>(y) * row], &up[static_cast<size_t>(height - 1 - y) * row],
                row);
  // Blending also changes the framebuffer's alpha, so it is made opaque here; otherwise parts of
  // the saved picture could look see-through.
  for (size_t i = 3; i < down.size(); i += 4) down[i] = 255;
  return down;
}

// Expects at least width * height * 4 bytes with the top row first. On failure it returns false
// with `error` set, and a partly written file may remain.
bool WritePng(const fs::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) {
    error = "cannot write " + file.string();
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, which then returns nonzero, so a failure
  // in any call below also ends in this cleanup. Destroying accepts a null struct or info.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    error = "cannot encode " + file.string();
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * width * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the buffered bytes, so a full disk may show up only here; the result decides
  // success.
  const bool ok = std::fclose(f) == 0;
  if (!ok) error = "cannot write " + file.string();
  return ok;
}

}  // namespace engine::backend

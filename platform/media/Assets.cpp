/*
 * Resolves asset paths, takes picture sizes and sound lengths from files, decodes pictures into
 * pixels, and converts named assets and animation clips from and to JSON. A texture's size and a
 * clip's length are measured on first request and then cached, with 0 standing for a failed read.
 * Decoding a picture or constructing a texture with a size fills that same cache, so the file is
 * not measured afterwards.
 */
#include "platform/media/Assets.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/WholeFile.h"
#include "platform/media/ImageDecode.h"
#include "platform/media/SoundFile.h"

namespace engine {

namespace {

// The first `max` bytes of a picture or sound: a regular file only, never blocking
// on a FIFO, and nothing past the header is read.
std::vector<unsigned char> ReadHead(const std::string& file, size_t max) {
  std::string data, why;
  // Failure yields an empty buffer, which the callers' size checks then reject.
  if (!ReadFileHead(file, data, why, max)) return {};
  return std::vector<unsigned char>(data.begin(), data.end());
}

uint32_t Be16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t Be32(const unsigned char* p) { return (Be16(p) << 16) | Be16(p + 2); }

}  // namespace

std::string AssetFilePath(const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_absolute()) return path;
  // Relative paths are resolved against the running engine's content; with no engine they are
  // returned as given.
  if (Engine* e = Engine::CurrentOrNull()) return e->ContentPath(path).string();
  return path;
}

bool ReadImageSize(const std::string& file, int& width, int& height) {
  // Pictures are small next to the header limit we read; a JPEG's frame header
  // may sit behind large metadata blocks, so read generously.
  std::vector<unsigned char> b = ReadHead(file, 1 << 20);
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The 24 bytes cover the signature (8), the chunk length (4), the chunk type (4), then width at
  // 16 and height at 20, both big-endian.
  if (b.size() >= 24 && std::equal(kPng, kPng + 8, b.begin()) &&
      std::string(b.begin() + 12, b.begin() + 16) == "IHDR") {
    width = static_cast<int>(Be32(&b[16]));
    height = static_cast<int>(Be32(&b[20]));
    return true;
  }
  if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
    size_t i = 2;
    // Walks the JPEG segments until a frame header turns up. Needing four bytes keeps both the
    // marker and its length field inside the buffer.
    while (i + 4 <= b.size()) {
      if (b[i] != 0xFF) return false;
      unsigned char m = b[i + 1];
      if (m == 0xFF) {  // fill byte
        // Advances one byte only, since the next 0xFF may be the one that begins the real marker.
        ++i;
        continue;
      }
      if (m == 0x01 || (m >= 0xD0 && m <= 0xD9)) {  // markers without a length
        i += 2;
        continue;
      }
      uint32_t len = Be16(&b[i + 2]);
      // C4, C8 and CC fall inside the range of frame markers but do not start a frame, so they are
      // skipped by length like other segments.
      bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
      if (frame) {
        // Nine bytes reach the end of the width: marker (2), length (2), sample precision (1),
        // height (2), width (2).
        if (i + 9 > b.size()) return false;
        height = static_cast<int>(Be16(&b[i + 5]));
        width = static_cast<int>(Be16(&b[i + 7]));
        return true;
      }
      // The length counts its own two bytes, so a smaller one is malformed. It leaves out the
      // marker, hence the extra 2 below: a segment at 2 with length 16 is followed by one at 20.
      if (len < 2) return false;
      i += 2 + len;
    }
  }
  return false;
}

bool ReadWavLength(const std::string& file, float& seconds) {
  return ReadSoundLength(file, seconds);
}

void Texture2D::Measure() const {
  if (sized_) return;
  // Set before the read, so a missing or unreadable file is tried once and not on every width() or
  // height() call.
  sized_ = true;
  if (path.empty() || !ReadImageSize(AssetFilePath(path), width_, height_)) width_ = height_ = 0;
}
int Texture2D::width() const {
  Measure();
  return width_;
}
int Texture2D::height() const {
  Measure();
  return height_;
}

Texture2D::Texture2D(int w, int h, TextureFormat fmt, bool mipChain)
    : width_(w > 0 ? w : 0),
      height_(h > 0 ? h : 0),
      sized_(true),
      format_(fmt),
      mipChain_(mipChain) {}

bool Texture2D::LoadImage(const std::vector<unsigned char>& bytes) {
  return LoadImage(bytes.data(), bytes.size());
}

bool Texture2D::LoadImage(const unsigned char* data, size_t size) {
  // Decoding goes into a fresh buffer, so a failure changes only the error text and leaves the
  // previous pixels and size in place.
  auto decoded = std::make_shared<PixelBuffer>();
  std::string error;
  if (!DecodePicture(data, size, kMaxPictureSide, *decoded, error)) {
    error_ = error;
    return false;
  }
  error_.clear();
  width_ = decoded->width;
  height_ = decoded->height;
  sized_ = true;
  format_ = TextureFormat::RGBA32;
  pixels_ = std::move(decoded);
  return true;
}

Color Texture2D::GetPixel(int x, int y) const {
  if (!pixels_ || x < 0 || y < 0 || x >= pixels_->width || y >= pixels_->height)
    return {0, 0, 0, 0};
  // y counts up from the last stored row. In a 4 by 4 picture, (2, 0) is row 3 and starts at byte
  // (3 * 4 + 2) * 4 = 56.
  const size_t row = static_cast<size_t>(pixels_->height - 1 - y);
  const unsigned char* p = pixels_->rgba.data() + (row * pixels_->width + x) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Sprite Sprite::Create(const Texture2D& texture, const Rect& rect, Vector2 pivot) {
  Sprite s;
  // Assigns only the texture part of the sprite; rect and pivot are set separately. The created_
  // flag then makes rect() return the given rectangle instead of the whole texture.
  static_cast<Texture2D&>(s) = texture;
  s.rect_ = rect;
  s.pivot_ = pivot;
  s.created_ = true;
  return s;
}

Rect Sprite::rect() const {
  if (created_) return rect_;
  return {0, 0, static_cast<float>(width()), static_cast<float>(height())};
}

float AudioClip::length() const {
  if (!measured_) {
    measured_ = true;
    if (path.empty() || !ReadWavLength(AssetFilePath(path), length_)) length_ = 0;
  }
  return length_;
}

void NamedAssetFromJson(const Json& j, AssetRef& out, FieldContext* ctx, const char* typeName,
                        const char* expected, bool bareStringIsName,
                        const std::function<bool(const std::string&, const Json&)>& ownKey) {
  // Null leaves `out` as the caller passed it and skips the name check at the end.
  if (j.is_null()) return;
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (bareStringIsName && (s.empty() || s[0] != '@'))
      out.name = s;
    else
      FieldTraits<AssetRef>::FromJson(j, out, ctx);
    return;
  }
  if (!j.is_object()) ThrowFieldError(expected, j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "name") {
      FieldTraits<std::string>::FromJson(it.value(), out.name, ctx);
    } else if (k == "path") {
      // The path is read into a temporary so that it cannot overwrite an explicit name. The name
      // it brings is used only while `out` has none, and a "name" key read later still replaces
      // it.
      AssetRef a;
      FieldTraits<AssetRef>::FromJson(it.value(), a, ctx);
      out.path = a.path;
      if (out.name.empty()) out.name = a.name;
    } else if (!ownKey(k, it.value())) {
      throw FieldError("unknown field \"" + log::Quoted(k) + "\" of " + typeName);
    }
  }
  if (out.name.empty())
    throw FieldError(std::string("an asset of type ") + typeName + " needs a name");
}

void FieldTraits<AnimationClip>::FromJson(const Json& j, AnimationClip& v, FieldContext* ctx) {
  // Everything is read into a fresh clip, so a throw leaves `v` unchanged, and a null resets it to
  // a default clip instead of keeping old fields.
  AnimationClip fresh;
  NamedAssetFromJson(j, fresh, ctx, "AnimationClip",
                     "an animation clip \"@path\" or {\"name\": ...}", true,
                     [&](const std::string& k, const Json& value) {
                       if (k == "length") {
                         FieldTraits<float>::FromJson(value, fresh.length, ctx);
                       } else if (k == "wrapMode") {
                         FieldTraits<WrapMode>::FromJson(value, fresh.wrapMode, ctx);
                       } else if (k == "curves") {
                         fresh.curves = ClipCurvesFromJson(value, ctx);
                       } else {
                         return false;
                       }
                       return true;
                     });
  v = fresh;
}

Json FieldTraits<AnimationClip>::ToJson(const AnimationClip& v) {
  // An empty clip is written as null, which reads back as a default clip.
  if (v.empty()) return nullptr;
  Json o = Json::object();
  o["name"] = v.name;
  if (!v.path.empty()) o["path"] = "@" + v.path;
  o["length"] = v.length;
  o["wrapMode"] = FieldTraits<WrapMode>::ToJson(v.wrapMode);
  if (!v.curves.empty()) o["curves"] = ClipCurvesToJson(v.curves);
  return o;
}

}  // namespace engine

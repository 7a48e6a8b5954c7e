#pragma once
#include <functional>
// Content referenced by path from scene files: sound clips, textures, sprites,
// fonts, animation clips and animator controllers. Headless builds never decode
// them; what the game needs to know (a texture's size, a clip's length) is read
// from the file header on first use. Pictures fetched at run time are decoded
// with Texture2D::LoadImage.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/media/AnimationCurves.h"

namespace engine {

enum class TextureFormat { RGBA32, RGB24, DXT1, DXT5 };

// Decoded pixels: RGBA8, rows from the top row down, width * height * 4 bytes.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
};

// A picture file, or a picture made at run time. Its pixel size comes from the
// PNG or JPEG header, from the constructor / SetSize, or from the picture
// LoadImage decoded. Copies share the decoded pixels (they never change in place:
// LoadImage gives the texture new ones).
struct Texture2D : AssetRef {
  Texture2D() = default;
  // A run-time texture of that size; no pixels until LoadImage.
  Texture2D(int w, int h, TextureFormat fmt = TextureFormat::RGBA32, bool mipChain = false);

  int width() const;
  int height() const;
  void SetSize(int w, int h) {
    width_ = w;
    height_ = h;
    sized_ = true;
  }
  TextureFormat format() const { return format_; }
  bool mipChain() const { return mipChain_; }

  // Decodes a JPEG or PNG picture into RGBA8 pixels; the texture takes the
  // picture's size. False when the data is not a picture we can decode (or is
  // larger than kMaxPictureSide on a side); the texture is left as it was and
  // lastError() says why.
  bool LoadImage(const std::vector<unsigned char>& bytes);
  bool LoadImage(const unsigned char* data, size_t size);
  const std::string& lastError() const { return error_; }

  // The decoded pixels, null before a successful LoadImage.
  const std::shared_ptr<const PixelBuffer>& pixels() const { return pixels_; }
  // One pixel, (0, 0) the bottom-left one; clear black outside or without pixels.
  Color GetPixel(int x, int y) const;

  static constexpr int kMaxPictureSide = 8192;

 private:
  void Measure() const;
  mutable int width_ = 0;
  mutable int height_ = 0;
  mutable bool sized_ = false;
  TextureFormat format_ = TextureFormat::RGBA32;
  bool mipChain_ = false;
  std::shared_ptr<const PixelBuffer> pixels_;
  std::string error_;
};

// A picture used by UI images: a file given in a scene ("@sprites/a.png"), or a
// rectangle of a texture made at run time with Create.
struct Sprite : Texture2D {
  // A sprite showing `rect` (texture pixels, bottom-left origin) of the texture,
  // pivot in fractions of the rectangle ((0.5, 0.5) the centre).
  static Sprite Create(const Texture2D& texture, const Rect& rect,
                       Vector2 pivot = Vector2(0.5f, 0.5f));
  // The whole texture unless made with Create.
  Rect rect() const;
  Vector2 pivot() const { return pivot_; }
  // Made at run time from a texture (it has no file).
  bool created() const { return created_; }

 private:
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  bool created_ = false;
};

struct Font : AssetRef {};

// A sound file. Its length in seconds comes from a WAV header; 0 when unknown.
struct AudioClip : AssetRef {
  float length() const;
  void SetLength(float seconds) {
    length_ = seconds;
    measured_ = true;
  }

 private:
  mutable float length_ = 0;
  mutable bool measured_ = false;
};

struct RuntimeAnimatorController : AssetRef {};

// A legacy animation clip. In a scene file either "@anims/Run.anim" (named after
// the file, 1 second long) or {"name": "Run", "length": 0.8, "wrapMode": "Loop"},
// optionally with "curves" that pose the animated object's children
// (AnimationCurves.h); a clip without curves poses nothing.
struct AnimationClip : AssetRef {
  float length = 1.0f;
  WrapMode wrapMode = WrapMode::Default;
  std::vector<ClipCurve> curves;
};

// Reads an asset written in a scene as null, "@path", a bare name (when
// `bareStringIsName`) or an object {"name", "path", ...}. `ownKey` reads the
// type's other keys and answers false for a key it does not know. An object
// needs a name, given or taken from its path.
void NamedAssetFromJson(const Json& j, AssetRef& out, FieldContext* ctx, const char* typeName,
                        const char* expected, bool bareStringIsName,
                        const std::function<bool(const std::string&, const Json&)>& ownKey);

template <>
struct FieldTraits<AnimationClip> {
  static void FromJson(const Json& j, AnimationClip& v, FieldContext* ctx);
  static Json ToJson(const AnimationClip& v);
  static void Remap(AnimationClip&, const RefRemap&) {}
};

// Size of a PNG or JPEG file in pixels; false when the file is unreadable or neither.
bool ReadImageSize(const std::string& file, int& width, int& height);
// Length of a sound file in seconds (platform/media/SoundFile.h reads it); false when it is
// not one.
bool ReadWavLength(const std::string& file, float& seconds);
// Where an asset path points: absolute paths as they are, others under the
// current engine's content folder.
std::string AssetFilePath(const std::string& path);

}  // namespace engine

#pragma once
// Content referenced by path from scene files: sound clips, textures, sprites,
// fonts, animation clips and animator controllers. Headless builds never decode
// them; what the game needs to know (a texture's size, a clip's length) is read
// from the file header on first use.
#include <string>

#include "platform/Registry.h"

namespace engine {

// A picture file. Its pixel size comes from the PNG or JPEG header, or from
// SetSize for pictures made at run time.
struct Texture2D : AssetRef {
  int width() const;
  int height() const;
  void SetSize(int w, int h) {
    width_ = w;
    height_ = h;
    sized_ = true;
  }

 private:
  void Measure() const;
  mutable int width_ = 0;
  mutable int height_ = 0;
  mutable bool sized_ = false;
};

// A picture used by UI images.
struct Sprite : Texture2D {};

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

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// A legacy animation clip. In a scene file either "@anims/Run.anim" (named after
// the file, 1 second long) or {"name": "Run", "length": 0.8, "wrapMode": "Loop"}.
struct AnimationClip : AssetRef {
  float length = 1.0f;
  WrapMode wrapMode = WrapMode::Default;
};

template <>
struct FieldTraits<AnimationClip> {
  static void FromJson(const Json& j, AnimationClip& v, FieldContext* ctx);
  static Json ToJson(const AnimationClip& v);
  static void Remap(AnimationClip&, const RefRemap&) {}
};

// Size of a PNG or JPEG file in pixels; false when the file is unreadable or neither.
bool ReadImageSize(const std::string& file, int& width, int& height);
// Length of a PCM WAV file in seconds; false when it is not one.
bool ReadWavLength(const std::string& file, float& seconds);
// Where an asset path points: absolute paths as they are, others under the
// current engine's content folder.
std::string AssetFilePath(const std::string& path);

}  // namespace engine

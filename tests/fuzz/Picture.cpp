// Picture decoding from untrusted bytes (JPEG, PNG and anything else). A refused picture leaves
// the target exactly as it was; a decoded one has the size it claims, within the side limit.
#include "platform/media/Assets.h"
#include "platform/media/ImageDecode.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {

std::string Picture(const uint8_t* data, size_t size) {
  // Smaller than the texture's own limit, so a claimed huge picture costs milliseconds; the
  // texture path below keeps its real limit but only sees inputs that pass this one.
  constexpr int kSide = 2048;
  engine::PixelBuffer out;
  out.width = 3;
  out.height = 2;
  out.rgba.assign(24, 0xab);
  const engine::PixelBuffer before = out;
  std::string error;
  const bool ok = engine::DecodePicture(data, size, kSide, out, error);
  if (!ok) {
    if (out.width != before.width || out.height != before.height || out.rgba != before.rgba)
      return "a refused picture changed its target";
    if (error.empty()) return "a refused picture without a reason";
    return {};
  }
  if (out.width < 1 || out.height < 1 || out.width > kSide || out.height > kSide)
    return "a decoded picture of " + std::to_string(out.width) + " x " + std::to_string(out.height);
  if (out.rgba.size() != size_t(out.width) * size_t(out.height) * 4)
    return "decoded pixels do not match the picture's size";
  if (engine::SniffPicture(data, size) == engine::PictureKind::Unknown)
    return "a picture of no known kind decoded";

  engine::Texture2D texture(512, 512, engine::TextureFormat::DXT1, false);
  if (!texture.LoadImage(data, size)) return "the texture refused a picture that decodes";
  if (texture.width() != out.width || texture.height() != out.height)
    return "the texture took another size than the picture's";
  return {};
}

}  // namespace fuzz

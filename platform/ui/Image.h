#pragma once
// A picture (or, without a sprite, a plain rectangle) in the element's rectangle,
// tinted by its colour.
//
// Sliced (nine-slice): the sprite's `border` (picture pixels from each edge) keeps
// its size while the rest stretches, so one small rounded picture makes buttons and
// panels of any size with undistorted corners. The border shows at
// 1 / pixelsPerUnitMultiplier canvas units per picture pixel; a rectangle narrower
// (or lower) than its two borders shrinks both in proportion.
#include "platform/Registry.h"
#include "platform/media/Assets.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced };

// Picture pixels kept from each edge of a sliced sprite.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool operator==(const SpriteBorder&) const = default;
};

template <>
struct FieldTraits<SpriteBorder> {
  static void FromJson(const Json& j, SpriteBorder& v, FieldContext*) {
    FloatsFromJson(j, &v.left, 4, "[left, bottom, right, top]");
  }
  static Json ToJson(const SpriteBorder& v) {
    return Json::array({v.left, v.bottom, v.right, v.top});
  }
  static void Remap(SpriteBorder&, const RefRemap&) {}
};

class Image : public Graphic {
 public:
  Sprite sprite;
  ImageType type = ImageType::Simple;
  SpriteBorder border;
  float pixelsPerUnitMultiplier = 1;
  bool fillCenter = true;  // sliced: draw the middle piece too
};

}  // namespace engine

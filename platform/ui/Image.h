#pragma once
// A picture (or, without a sprite, a plain rectangle) in the element's rectangle,
// tinted by its colour.
#include "platform/media/Assets.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  Sprite sprite;
};

}  // namespace engine

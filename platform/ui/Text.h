#pragma once
// A text label in the element's rectangle.
#include <string>

#include "platform/media/Assets.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;
  Font font;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace engine

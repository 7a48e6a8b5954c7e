#pragma once
// A text label in the element's rectangle, wrapped at its width. With
// supportRichText the text's markup (<b>, <i>, <size=N>, <color=...>, see
// RichText.h) styles it; `text` always keeps the markup as written.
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
  bool supportRichText = true;
};

}  // namespace engine

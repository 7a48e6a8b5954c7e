#pragma once
// Whether the texts on screen can be read, judged from the UI draw list the way a
// player sees it: where each text's glyphs go (its lines laid out in its
// rectangle with the engine's text metrics), what is drawn over them, and what
// frames them.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"

namespace testing_support {

struct ShownText {
  std::string object;
  std::string text;  // as a player reads it (markup removed)
  engine::Rect ink;  // the glyphs' box, cut to the text's mask
};

struct Readability {
  std::vector<ShownText> shown;       // texts a player can see
  std::vector<std::string> problems;  // one line each
};

// A text is hidden when an image of at least `opaque` alpha drawn after it covers
// its glyphs, and scrolled away when its mask leaves none of it. Every other text
// must fit its own rectangle, lie on the screen and inside the image of every
// ancestor that has one (its button, its banner, its panel), have nothing drawn
// over its glyphs, and share no pixel with another shown text.
Readability CheckReadability(engine::Engine& e, float opaque = 0.8f);

bool Shows(const Readability& r, const std::string& plainText);

}  // namespace testing_support

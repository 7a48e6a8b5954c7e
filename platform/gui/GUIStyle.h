#pragma once
// How an immediate-mode GUI control draws its text: alignment, size, font and a
// text colour per state (normal, under the mouse, pressed).
#include <string>

#include "platform/Math.h"
#include "platform/media/Assets.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

struct GUIStyleState {
  Color textColor = Color::black();
  Texture2D background;
};

struct GUIStyle {
  std::string name;
  GUIStyleState normal;
  GUIStyleState hover;
  GUIStyleState active;
  TextAnchor alignment = TextAnchor::UpperLeft;
  int fontSize = 0;  // 0: the renderer's default size
  Font font;         // empty: the skin's font
  bool wordWrap = false;
};

}  // namespace engine

#pragma once
// The immediate-mode GUI, called from OnGUI. Rectangles are screen pixels with the
// origin at the TOP-left (a touch at (px, py) is at (px, H - py)). Each control
// records a draw command for the pass (see GuiModule.h); buttons and sliders
// react to the mouse (button 0) and to touches.
//
//   void OnGUI() override {
//     GUI::Label({0, h / 2 + 10, w, 30}, "Pause", style);
//     if (GUI::Button({w / 2 - 150, h / 2 + 50, 300, 40}, "Resume")) Resume();
//   }
#include <string>

#include "platform/Math.h"
#include "platform/gui/GUISkin.h"
#include "platform/gui/GUIStyle.h"
#include "platform/media/Assets.h"

namespace engine {

struct GUI {
  // Set by a control whose value the pointer changed (and by a clicked button)
  // during the pass; cleared when the pass starts.
  static bool changed;
  // Controls drawn while false are greyed and ignore the pointer.
  static bool enabled;
  // Tint of everything drawn after it is set; white when the pass starts.
  static Color color;
  // Styles used when a control is given none; the built-in skin when the pass
  // starts. Point it at a component's skin to use that.
  static GUISkin* skin;
  static GUISkin& DefaultSkin();

  static void Label(const Rect& r, const std::string& text);
  static void Label(const Rect& r, const std::string& text, const GUIStyle& style);
  static void Box(const Rect& r, const std::string& text);
  static void Box(const Rect& r, const std::string& text, const GUIStyle& style);
  static void DrawTexture(const Rect& r, const Texture2D& texture);
  // True in the pass where a click completes on it: the pointer went down inside
  // it and is released inside it now.
  static bool Button(const Rect& r, const std::string& text);
  static bool Button(const Rect& r, const std::string& text, const GUIStyle& style);
  // The value, moved to where the pointer holds or drags the slider; always within
  // [left, right].
  static float HorizontalSlider(const Rect& r, float value, float left, float right);
};

}  // namespace engine

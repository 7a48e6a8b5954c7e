/*
 * Forwards the static GUI calls made from game code to the GuiModule of the current engine, taking
 * the style from the current skin when the caller gives none. Without an engine or module nothing
 * is drawn, buttons report no click and a slider only clamps its value. The static state below is
 * shared with the module, which resets it as a pass starts and reads it as each control is drawn.
 */
#include "platform/gui/GUI.h"

#include "platform/gui/GuiModule.h"

namespace engine {

namespace {
// Looked up on every call, so no pointer is kept past the engine that owns it.
GuiModule* Module() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<GuiModule>() : nullptr;
}
const GUISkin& Skin() { return GUI::skin ? *GUI::skin : GUI::DefaultSkin(); }
}  // namespace

// Built on first use, so the initialiser of GUI::skin can take its address during static
// initialisation.
GUISkin& GUI::DefaultSkin() {
  static GUISkin skin = GUISkin::Default();
  return skin;
}

bool GUI::changed = false;
bool GUI::enabled = true;
Color GUI::color = Color::white();
GUISkin* GUI::skin = &GUI::DefaultSkin();

GUISkin GUISkin::Default() {
  GUISkin s;
  // GUIStyleState defaults to black text, so all three states need setting.
  auto white = [](GUIStyle& st) {
    st.normal.textColor = st.hover.textColor = st.active.textColor = Color::white();
  };
  s.label.name = "label";
  s.label.alignment = TextAnchor::UpperLeft;
  s.label.wordWrap = true;
  white(s.label);
  s.button.name = "button";
  s.button.alignment = TextAnchor::MiddleCenter;
  white(s.button);
  s.box.name = "box";
  s.box.alignment = TextAnchor::UpperCenter;
  white(s.box);
  s.horizontalSlider.name = "horizontalslider";
  s.horizontalSliderThumb.name = "horizontalsliderthumb";
  return s;
}

void GUI::Label(const Rect& r, const std::string& text) { Label(r, text, Skin().label); }
void GUI::Label(const Rect& r, const std::string& text, const GUIStyle& style) {
  if (GuiModule* m = Module()) m->Draw(GuiCommandKind::Label, r, text, style);
}

void GUI::Box(const Rect& r, const std::string& text) { Box(r, text, Skin().box); }
void GUI::Box(const Rect& r, const std::string& text, const GUIStyle& style) {
  if (GuiModule* m = Module()) m->Draw(GuiCommandKind::Box, r, text, style);
}

void GUI::DrawTexture(const Rect& r, const Texture2D& texture) {
  if (GuiModule* m = Module()) m->DrawTexture(r, texture.path);
}

bool GUI::Button(const Rect& r, const std::string& text) { return Button(r, text, Skin().button); }
bool GUI::Button(const Rect& r, const std::string& text, const GUIStyle& style) {
  GuiModule* m = Module();
  return m ? m->Button(r, text, style) : false;
}

float GUI::HorizontalSlider(const Rect& r, float value, float left, float right) {
  if (GuiModule* m = Module()) return m->Slider(r, value, left, right);
  return Mathf::Clamp(value, std::min(left, right), std::max(left, right));
}

}  // namespace engine

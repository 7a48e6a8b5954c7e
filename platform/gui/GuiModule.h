#pragma once
// State of the immediate-mode GUI: the pointers of this frame (in GUI
// coordinates), which control each pressed pointer belongs to, and the draw
// commands of the pass. BeforeGui starts a pass, AfterGui finishes it; the last
// finished pass is what renderers draw and what tests and the scenario runner read.
#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/gui/GUIStyle.h"

namespace engine {

enum class GuiCommandKind { Label, Box, Button, Texture, Slider };

struct GuiCommand {
  GuiCommandKind kind = GuiCommandKind::Label;
  Rect rect;  // GUI pixels, top-left origin
  std::string text;
  Color color;  // the text colour of the control's state, tinted by GUI::color
  Color tint;   // GUI::color when drawn
  GUIStyle style;
  std::string font;                             // the style's font, else the skin's
  std::string texture;                          // asset path (DrawTexture)
  float value = 0, minValue = 0, maxValue = 0;  // sliders
  bool hover = false;                           // the mouse is over it
  bool active = false;                          // a pointer holds it
  bool enabled = true;
};

class GuiModule : public EngineModule {
 public:
  void OnInstalled(Engine& e) override;
  void BeforeGui() override;
  void AfterGui() override;
  void OnSceneUnloading() override { hot_.clear(); }

  const std::vector<GuiCommand>& lastPass() const { return last_; }
  bool inPass() const { return inPass_; }

  // Used by the GUI facade.
  void Draw(GuiCommandKind kind, const Rect& r, const std::string& text, const GUIStyle& style);
  void DrawTexture(const Rect& r, const std::string& path);
  bool Button(const Rect& r, const std::string& text, const GUIStyle& style);
  float Slider(const Rect& r, float value, float left, float right);

 private:
  struct Pointer {
    int id = -1;  // -1 the mouse, else the touch's finger id
    Vector2 pos;  // GUI coordinates
    bool down = false, held = false, up = false, canceled = false;
  };
  // The control a pressed pointer belongs to, known by kind and rectangle.
  struct Hot {
    bool claimed = false;
    GuiCommandKind kind = GuiCommandKind::Button;
    Rect rect;
    bool seenThisPass = false;
  };
  // Pointers of this frame that belong to the control being drawn (claiming
  // unclaimed presses inside it).
  std::vector<const Pointer*> PointersOf(GuiCommandKind kind, const Rect& r);
  // Appends a command filled from the control's state, reusing a spare one.
  GuiCommand& Make(GuiCommandKind kind, const Rect& r, const std::string& text,
                   const GUIStyle& style, bool hover, bool active);
  GuiCommand& Push();
  void Recycle(std::vector<GuiCommand>& commands);

  Engine* engine_ = nullptr;
  bool inPass_ = false;
  std::vector<Pointer> pointers_;
  std::map<int, Hot> hot_;
  Vector2 mouse_;
  std::vector<GuiCommand> current_;
  std::vector<GuiCommand> last_;
  std::vector<GuiCommand> spare_;
};

namespace gui {
// The draw commands of the last finished GUI pass (empty without a running engine).
const std::vector<GuiCommand>& LastGuiPass();
// The first enabled button labelled `label` in the last pass, nullptr if none.
const GuiCommand* FindButton(const std::string& label);
// Feeds a mouse press and release at the centre of that button into the engine's
// input feed, so the click completes over the next two frames (screen
// coordinates, bottom-left origin). False when there is no such button.
bool QueuePressLabel(const std::string& label);
// GUI coordinates (top-left origin) of a screen point, and back.
Vector2 ScreenToGui(Vector2 screen, int screenHeight);
Vector2 GuiToScreen(Vector2 gui, int screenHeight);
}  // namespace gui

}  // namespace engine

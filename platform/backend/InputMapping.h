#pragma once
// The display-free half of the window's input: window pixels to engine screen
// pixels, the mouse as touch 0, and the player-editable bindings file that maps
// keys, mouse and game-controller controls to the named axes and buttons.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace engine::backend {

// A window pixel (origin top-left, y down) as an engine screen pixel (origin
// bottom-left, y up): (x, H - y). A click at window (x, 10) on a 720-high window is
// at screen (x, 710), and the GUI sees it at (x, H - 710) = (x, 10) again.
Vector2 WindowToScreen(Vector2 window, int windowHeight);

// The mouse as touch 0 when there is no touch screen: button down → Began, held and
// moving → Moved, held still → Stationary, up → Ended. Events arrive between
// frames; Next() gives the phase for the coming frame (none when no touch), so a
// click shorter than a frame is still Began in one frame and Ended in the next.
class MouseTouch {
 public:
  void Down(Vector2 screen);
  void Move(Vector2 screen);
  void Up(Vector2 screen);
  std::optional<TouchPhase> Next();
  Vector2 position() const { return pos_; }

 private:
  Vector2 pos_;
  bool held_ = false;  // down as of the last frame
  bool downPending_ = false;
  bool upPending_ = false;
  bool moved_ = false;
};

// Mouse events into the input feed, as the window does it. On the desktop the
// mouse is the mouse (the UI pointer, Input.GetMouseButton). A game that reads
// touches (the phone build, --platform android) gets button 0 as touch 0 instead,
// and not also as a mouse button, so the UI sees one pointer and a click lands
// once. Once a real touch screen has been used, the mouse is only the mouse.
class MouseFeeder {
 public:
  bool touchGame = false;
  bool fingersSeen = false;
  void Button(InputFeed& feed, int button, bool down, Vector2 screen);
  void Motion(InputFeed& feed, Vector2 screen);
  // After the frame's events: touch 0's phase for the coming frame.
  void EndEvents(InputFeed& feed);

 private:
  MouseTouch touch_;
};

// One source of a binding: a key, a mouse control or a game-controller control,
// with a sign (-key A on "Horizontal" pushes it to -1).
struct BindingSource {
  enum class Device { Key, Mouse, Pad };
  Device device = Device::Key;
  KeyCode key = KeyCode::None;  // Device::Key
  std::string control;          // mouse: left right middle x y wheel; pad: SDL's names
  float sign = 1.0f;
};

struct Binding {
  bool axis = true;  // false: a button
  std::string name;  // "Horizontal", "xbox a button", ...
  std::vector<BindingSource> sources;
  int line = 0;
};

struct BindingsParse {
  std::vector<Binding> bindings;
  std::vector<std::string> errors;  // "FILE:LINE: message", one per skipped line
};

// The bindings file: one binding a line, `axis NAME: SOURCE, SOURCE...` or
// `button NAME: SOURCE...`; a SOURCE is [+|-]key KEYNAME, [+|-]mouse CONTROL or
// [+|-]pad CONTROL. `#` starts a comment line. A bad line is reported (file and
// line number) and skipped; the others still bind.
BindingsParse ParseBindings(const std::string& text, const std::string& file);

// Game-controller control names the bindings accept (SDL's own names).
bool IsPadButtonName(const std::string& name);
bool IsPadAxisName(const std::string& name);

// The raw devices as of one frame.
struct RawInput {
  std::set<KeyCode> keys;
  bool mouseButtons[3] = {false, false, false};  // left, right, middle
  Vector2 mouseDelta;                    // pixels moved this frame while the cursor is locked
  float wheel = 0;                       // wheel steps this frame
  std::map<std::string, float> padAxes;  // -1..1 (triggers 0..1)
  std::set<std::string> padButtons;
};

struct BoundValues {
  std::map<std::string, float> axes;
  std::map<std::string, bool> buttons;
};

// Axes sum their sources and clamp to -1..1, except mouse motion and the wheel,
// which are deltas (mouse motion scaled by kMouseSensitivity per pixel). A pad axis
// holds a button when it is past half way in the source's direction; a button
// source on an axis gives its sign.
constexpr float kMouseSensitivity = 0.1f;
BoundValues EvaluateBindings(const std::vector<Binding>& bindings, const RawInput& raw);

// The bindings the game ships (assets/input/bindings.txt has the same).
const char* DefaultBindingsText();

}  // namespace engine::backend

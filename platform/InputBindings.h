#pragma once
// The player-editable bindings that map keys, mouse buttons and game-controller
// controls to the named axes and buttons ("Horizontal", "Fire1", ...). The engine
// evaluates them on every frame's snapshot, headless as in a window, so a
// scenario's keys and clicks reach the game by the same path as a player's.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace engine {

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
  float wheel = 0;                               // wheel steps this frame
  std::map<std::string, float> padAxes;          // -1..1 (triggers 0..1)
  std::set<std::string> padButtons;
};

struct BoundValues {
  std::map<std::string, float> axes;
  std::map<std::string, bool> buttons;
};

// Axes sum their sources and clamp to -1..1, except the wheel, which is a delta.
// Mouse motion is left out here: the engine adds the locked cursor's motion to
// the axes MotionAxesOf names, in the frame that sees it. A pad axis
// holds a button when it is past half way in the source's direction; a button
// source on an axis gives its sign.
constexpr float kMouseSensitivity = 0.1f;
BoundValues EvaluateBindings(const std::vector<Binding>& bindings, const RawInput& raw);
// The same into `out`, reusing its entries: `out` is empty or was last filled
// from these same bindings.
void EvaluateBindings(const std::vector<Binding>& bindings, const RawInput& raw, BoundValues& out);
// The axes that carry mouse motion (`mouse x` / `mouse y` sources), kMouseSensitivity
// per pixel with the source's sign.
std::vector<MotionAxis> MotionAxesOf(const std::vector<Binding>& bindings);

// The bindings the game ships (assets/input/bindings.txt has the same).
const char* DefaultBindingsText();

// The player's bindings.txt in the data folder when there is one, else the shipped
// assets/input/bindings.txt, else the built-in defaults; bad lines are logged.
std::vector<Binding> LoadBindings(const std::filesystem::path& contentDir,
                                  const std::filesystem::path& dataDir);

}  // namespace engine

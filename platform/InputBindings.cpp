/*
 * Turns lines of binding text into axis and button bindings, then works out their values from one
 * frame's raw device state. LoadBindings picks a text and hands it to ParseBindings, which passes
 * each comma-separated piece to ParseSource. The parsed list feeds two readers: EvaluateBindings
 * for keys, buttons, the wheel and controller axes, and MotionAxesOf for mouse x and y, which
 * evaluation leaves at zero. Control names are checked during parsing, so evaluation compares
 * strings without reporting errors. No state is kept here between calls; the caller owns the list
 * and any reused BoundValues.
 */
#include "platform/InputBindings.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/Log.h"
#include "platform/WholeFile.h"

namespace engine {

namespace {

// Membership here also decides where EvaluateBindings looks: these names are read from padButtons,
// and other pad controls from padAxes. A name must therefore stay out of kPadAxes, or its axis
// value would never be read.
const char* const kPadButtons[] = {"a",
                                   "b",
                                   "x",
                                   "y",
                                   "back",
                                   "guide",
                                   "start",
                                   "leftstick",
                                   "rightstick",
                                   "leftshoulder",
                                   "rightshoulder",
                                   "dpup",
                                   "dpdown",
                                   "dpleft",
                                   "dpright"};
const char* const kPadAxes[] = {"leftx",  "lefty",       "rightx",
                                "righty", "lefttrigger", "righttrigger"};
// A control added here also needs a case in EvaluateBindings or MotionAxesOf; without one it
// parses but contributes zero.
const char* const kMouseControls[] = {"left", "right", "middle", "x", "y", "wheel"};

// The shipped bindings file is about 2 KB.
constexpr size_t kMaxBindingsBytes = size_t{1} << 20;

// A piece of the file's text in a message: escaped (a damaged file cannot forge log
// lines or paint the terminal) and cut short with its size, so a line stays short.
std::string Q(const std::string& s) { return "\"" + log::Quoted(s, 60) + "\""; }

// Stripping "\r" lets files with Windows line ends parse, since getline splits at "\n" and leaves
// it on the line.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  // Text that is all blanks must return here: substr with a start of npos would throw.
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// N is deduced from the array, so the tables can grow without a separate count. Comparing through
// std::string tests the characters, not the pointers, and is case-sensitive.
template <size_t N>
bool In(const char* const (&names)[N], const std::string& s) {
  return std::find_if(std::begin(names), std::end(names), [&](const char* n) { return s == n; }) !=
         std::end(names);
}

// One source, or an error message.
std::string ParseSource(const std::string& text, BindingSource& out) {
  // An empty return means success. On an error `out` may be partly filled, so the caller must
  // discard it.
  std::string t = Trim(text);
  if (t.empty()) return "an empty source";
  if (t[0] == '+' || t[0] == '-') {
    out.sign = t[0] == '-' ? -1.0f : 1.0f;
    // Trimming again allows a space after the sign: "- key A" reads the same as "-key A".
    t = Trim(t.substr(1));
  }
  std::istringstream words(t);
  std::string device, control, extra;
  // Extraction skips runs of blanks and leaves `control` empty when only a device was given, which
  // the check below reports.
  words >> device >> control;
  if (words >> extra) return Q(t) + " has words after the control";
  if (control.empty()) return Q(t) + " needs a device and a control, like \"key W\"";
  out.control = control;
  if (device == "key") {
    out.device = BindingSource::Device::Key;
    out.key = KeyFromName(control);
    if (out.key == KeyCode::None) return "unknown key " + Q(control);
  } else if (device == "mouse") {
    out.device = BindingSource::Device::Mouse;
    if (!In(kMouseControls, control))
      return "unknown mouse control " + Q(control) + " (left, right, middle, x, y, wheel)";
  } else if (device == "pad") {
    out.device = BindingSource::Device::Pad;
    if (!IsPadButtonName(control) && !IsPadAxisName(control))
      return "unknown game-controller control " + Q(control);
  } else {
    return "unknown device " + Q(device) + " (key, mouse or pad)";
  }
  return {};
}

float Clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

}  // namespace

bool IsPadButtonName(const std::string& name) { return In(kPadButtons, name); }
bool IsPadAxisName(const std::string& name) { return In(kPadAxes, name); }

// A line binds whole or not at all: one bad source drops its good neighbours too. Lines sharing a
// name stay separate bindings here and are combined during evaluation.
BindingsParse ParseBindings(const std::string& text, const std::string& file) {
  BindingsParse out;
  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(lines, raw)) {
    // Counted before blank and comment lines are skipped, so reported numbers match what an editor
    // shows.
    ++lineNo;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    auto fail = [&](const std::string& msg) {
      // Every piece of the file's text in `msg` is quoted with Q already.
      out.errors.push_back(file + ":" + std::to_string(lineNo) + ": " + msg + "; line skipped");
    };
    Binding b;
    b.line = lineNo;
    // With no blank in the line this is npos and `kind` becomes the whole line, so a bare "axis"
    // passes the kind test and is caught by the format check.
    size_t space = line.find_first_of(" \t");
    const std::string kind = line.substr(0, space);
    if (kind != "axis" && kind != "button") {
      fail("a binding starts with axis or button, not " + Q(kind));
      continue;
    }
    b.axis = kind == "axis";
    // The first colon ends the name, so names may hold spaces ("xbox a button") but not colons.
    size_t colon = line.find(':');
    if (space == std::string::npos || colon == std::string::npos || colon < space) {
      fail("expected \"" + kind + " NAME: SOURCE, ...\"");
      continue;
    }
    b.name = Trim(line.substr(space, colon - space));
    if (b.name.empty()) {
      fail("the " + kind + " has no name");
      continue;
    }
    std::string error;
    std::istringstream sources(line.substr(colon + 1));
    std::string source;
    // Stops at the first bad source, giving one message per line. A trailing comma is accepted,
    // because getline yields nothing after it, but "key D,,key A" fails on the empty middle piece.
    while (error.empty() && std::getline(sources, source, ',')) {
      BindingSource s;
      error = ParseSource(source, s);
      if (error.empty()) b.sources.push_back(s);
    }
    if (error.empty() && b.sources.empty()) error = Q(b.name) + " has no sources";
    if (!error.empty()) {
      fail(error);
      continue;
    }
    out.bindings.push_back(std::move(b));
  }
  return out;
}

BoundValues EvaluateBindings(const std::vector<Binding>& bindings, const RawInput& raw) {
  BoundValues out;
  EvaluateBindings(bindings, raw, out);
  return out;
}

// Reuse relies on `out` holding no names from other bindings: old entries are reset to zero or
// false, not erased, so a foreign name would linger.
void EvaluateBindings(const std::vector<Binding>& bindings, const RawInput& raw, BoundValues& out) {
  // Every binding writes its name below, so entries kept from the last frame
  // start again from nothing and the set of names stays the bindings' own.
  for (auto& [name, v] : out.axes) v = 0;
  for (auto& [name, held] : out.buttons) held = false;
  for (const Binding& b : bindings) {
    float sum = 0, delta = 0;
    bool held = false;
    for (const BindingSource& s : b.sources) {
      float v = 0;  // the source's value in its own direction
      bool isDelta = false;
      switch (s.device) {
        case BindingSource::Device::Key:
          v = raw.keys.count(s.key) ? 1.0f : 0.0f;
          break;
        case BindingSource::Device::Mouse:
          if (s.control == "left") v = raw.mouseButtons[0];
          if (s.control == "right") v = raw.mouseButtons[1];
          if (s.control == "middle") v = raw.mouseButtons[2];
          // Mouse motion is the engine's (MotionAxesOf): it reaches the frame that
          // sees it, scenario motion included.
          if (s.control == "wheel") v = raw.wheel, isDelta = true;
          break;
        case BindingSource::Device::Pad:
          if (IsPadButtonName(s.control)) {
            v = raw.padButtons.count(s.control) ? 1.0f : 0.0f;
          } else {
            auto it = raw.padAxes.find(s.control);
            // A control missing from the map reads as centred, so an absent controller leaves the
            // axis to its other sources.
            v = it == raw.padAxes.end() ? 0.0f : it->second;
          }
          break;
      }
      // The sign is applied before the button test, so "-pad lefty" on a button holds at -0.8 (0.8
      // after the sign) but not at 0.8. The test is strict: exactly 0.5 does not hold.
      if (b.axis) {
        (isDelta ? delta : sum) += s.sign * v;
      } else if (s.sign * v > 0.5f) {
        held = true;
      }
    }
    // For a single line, D and RightArrow together sum to 2 and clamp to 1, while D and A cancel
    // to 0. The wheel is added after the clamp, so three steps in a frame still count as 3.
    if (b.axis) {
      // Several lines may feed one name: they add up.
      out.axes[b.name] = Clamp1(out.axes[b.name] + sum) + delta;
    } else {
      // The OR keeps a button held by an earlier line from being released by a later line with the
      // same name.
      out.buttons[b.name] = out.buttons[b.name] || held;
    }
  }
}

// Gives one entry per motion source, so a name can appear more than once. "-mouse y" yields a
// scale of -0.1, turning a 30-pixel upward move into -3. Button bindings are passed over.
std::vector<MotionAxis> MotionAxesOf(const std::vector<Binding>& bindings) {
  std::vector<MotionAxis> out;
  for (const Binding& b : bindings) {
    if (!b.axis) continue;
    for (const BindingSource& s : b.sources)
      if (s.device == BindingSource::Device::Mouse && (s.control == "x" || s.control == "y"))
        out.push_back({b.name, s.control == "y", s.sign * kMouseSensitivity});
  }
  return out;
}

// This text goes through ParseBindings like a file does, so edits must follow the same line
// syntax.
const char* DefaultBindingsText() {
  return R"(# Ironvale input bindings. One binding a line:
#   axis NAME: SOURCE, SOURCE, ...     (adds up, -1 to 1; mouse motion and wheel are deltas)
#   button NAME: SOURCE, ...           (held while any source is)
# SOURCE: [+|-]key KEYNAME | [+|-]mouse left|right|middle|x|y|wheel | [+|-]pad CONTROL
# Pad controls: a b x y back guide start leftstick rightstick leftshoulder rightshoulder
#   dpup dpdown dpleft dpright, axes leftx lefty rightx righty lefttrigger righttrigger.
# A bad line is reported with its line number and skipped.

# First person: walk, look, fire, jump.
axis Horizontal: key D, key RightArrow, -key A, -key LeftArrow, pad leftx
axis Vertical: key W, key UpArrow, -key S, -key DownArrow, -pad lefty
axis Mouse X: mouse x, pad rightx
axis Mouse Y: mouse y, -pad righty
axis Mouse ScrollWheel: mouse wheel
button Fire1: mouse left, pad righttrigger
button Fire2: mouse right, pad lefttrigger
button Jump: key Space, pad a

# The plane on a game controller, or the keyboard: W/S/A/D or the arrows steer,
# Left Shift throttle, Left Ctrl brake, F weapons door, Q/E yaw, G wheels,
# I/J/K/L look around; the mouse buttons fire and switch weapons.
axis Horizontal right stick: pad rightx, key L, -key J
axis Vertical right stick: -pad righty, key I, -key K
button xbox a button: pad a, key LeftControl
button xbox x button: pad x, key F
button xbox y button: pad y, key LeftShift
button xbox left bumper: pad leftshoulder, key Q
button xbox right bumper: pad rightshoulder, key E
axis Dpad down button: -pad dpdown, -key G
)";
}

// The first file that can be read supplies the whole set; files are not merged. A player's file
// with one binding therefore replaces all the shipped ones.
std::vector<Binding> LoadBindings(const std::filesystem::path& contentDir,
                                  const std::filesystem::path& dataDir) {
  for (const std::filesystem::path& file :
       {dataDir / "bindings.txt", contentDir / "assets/input/bindings.txt"}) {
    std::string text, why;
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined is passed over
    // like an absent one.
    if (!std::filesystem::exists(file, ec)) continue;
    if (!ReadWholeFile(file.string(), text, why, kMaxBindingsBytes)) {
      // Named and skipped: the next file (or the built-in bindings) still applies.
      log::Error(file.string() + ": the bindings file " + why + "; not used");
      continue;
    }
    BindingsParse p = ParseBindings(text, file.string());
    for (const std::string& e : p.errors) log::Error(e);
    // The player's own file is worth a line; the shipped one is the usual case.
    if (file.parent_path() == dataDir) log::Info("Input bindings from " + file.string());
    return p.bindings;
  }
  // Reached when neither file exists or could be read. A file that was read but had bad lines does
  // not fall back to here.
  return ParseBindings(DefaultBindingsText(), "built-in bindings").bindings;
}

}  // namespace engine

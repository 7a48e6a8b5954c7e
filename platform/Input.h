#pragma once
// Input model. The backend (window) or a scenario feeds raw state between frames;
// the engine takes a snapshot at the start of each frame, and game code reads the
// snapshot through the static Input facade. Touch positions are screen pixels with
// the origin at the bottom-left.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* TouchPhaseName(TouchPhase p);
bool TouchPhaseFromName(const std::string& name, TouchPhase& out);

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  float deltaTime = 0;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

// clang-format off
enum class KeyCode : int {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Escape, Space, Return, Backspace, Tab, Delete,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// clang-format on
// Names as scenarios write them: "A".."Z", "Alpha0".."Alpha9", "Escape", "Space",
// "Return", "LeftArrow", "F11", ...
const char* KeyName(KeyCode k);
KeyCode KeyFromName(const std::string& name);  // KeyCode::None when unknown

enum class CursorLockMode { None, Locked, Confined };

struct Binding;  // platform/InputBindings.h

// A boolean the feed hands to frames one change at a time, so a press and a
// release that both arrive between two frames are each seen: down in one frame,
// up in the next. The last value holds until changed.
class EdgeQueue {
 public:
  void Set(bool v);
  bool Next();  // the value for the coming frame
  bool latest() const { return q_.empty() ? shown_ : q_.back(); }

 private:
  std::vector<bool> q_;  // changes not yet shown, oldest first
  bool shown_ = false;
};

// A mouse-motion share of a named axis: axis += delta.x (or .y) * scale for the
// relative motion of the frame while the cursor is locked.
struct MotionAxis {
  std::string name;
  bool vertical = false;
  float scale = 0.1f;
};

// Raw state fed between frames.
class InputFeed {
 public:
  InputFeed();
  // Touch ID's phase and place. Each change is seen in a frame of its own (a tap
  // that begins and ends between two frames is Began in one frame and Ended in the
  // next); the last phase holds in every frame until changed, except that an ended
  // or canceled touch is seen once and then leaves.
  void SetTouch(int id, TouchPhase phase, Vector2 position);
  void SetMousePosition(Vector2 p) { mouse_ = p; }
  Vector2 mousePosition() const { return mouse_; }
  void SetMouseButton(int button, bool held);
  // Press and release: down in the next frame, up in the frame after.
  void ClickMouse(int button, Vector2 position);
  // Relative motion, as a locked cursor reports it (screen pixels, y up); it adds
  // up until the next frame takes it.
  void AddMouseMotion(Vector2 delta) { motion_ += delta; }
  Vector2 pendingMotion() const { return motion_; }
  void SetKey(KeyCode k, bool held);
  void PressKey(KeyCode k);  // down in the next frame, up after it
  bool KeyHeld(KeyCode k) const { return keys_[static_cast<int>(k)].latest(); }
  void SetAxis(const std::string& name, float v) { axes_[name] = v; }
  void SetButton(const std::string& name, bool held) { buttons_[name].Set(held); }
  void AddScroll(Vector2 d) { scroll_ += d; }
  // The named axes and buttons the keys, mouse and game controllers hold
  // (platform/InputBindings.h); each frame's snapshot evaluates them. Their mouse
  // motion sources become the motion axes. Without bindings only the built-in
  // axes answer.
  void SetBindings(std::vector<Binding> bindings);
  // The game controllers as of now (control name -> -1..1; held buttons).
  void SetPads(std::map<std::string, float> axes, std::set<std::string> buttons) {
    padAxes_ = std::move(axes);
    padButtons_ = std::move(buttons);
  }
  // Touch IDs in use, as of the latest change.
  bool TouchInUse(int id) const;
  void Clear();

 private:
  friend class InputState;
  struct TouchFeed {
    TouchPhase phase;
    Vector2 position;
    bool shown = false;
  };
  std::map<int, std::vector<TouchFeed>> touches_;  // per touch: changes, oldest first
  Vector2 mouse_;
  Vector2 motion_;
  EdgeQueue mouseButtons_[3];
  EdgeQueue keys_[static_cast<int>(KeyCode::Count)];
  std::map<std::string, float> axes_;
  std::map<std::string, EdgeQueue> buttons_;
  std::vector<MotionAxis> motionAxes_;
  std::shared_ptr<const std::vector<Binding>> bindings_;
  std::map<std::string, float> padAxes_;
  std::set<std::string> padButtons_;
  Vector2 scroll_;
};

// The frame's snapshot.
class InputState {
 public:
  void Snapshot(InputFeed& feed, float unscaledDt);

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  const std::vector<Touch>& touches() const { return touches_; }
  Vector2 mousePosition() const { return mouse_; }
  bool GetMouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
  bool GetMouseButtonDown(int b) const {
    return b >= 0 && b < 3 && mouseHeld_[b] && !mousePrev_[b];
  }
  bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && !mouseHeld_[b] && mousePrev_[b]; }
  bool GetKey(KeyCode k) const { return keys_[Index(k)]; }
  bool GetKeyDown(KeyCode k) const { return keys_[Index(k)] && !keysPrev_[Index(k)]; }
  bool GetKeyUp(KeyCode k) const { return !keys_[Index(k)] && keysPrev_[Index(k)]; }
  bool anyKeyDown() const;
  float GetAxis(const std::string& name) const;
  bool GetButton(const std::string& name) const;
  bool GetButtonDown(const std::string& name) const;
  bool GetButtonUp(const std::string& name) const;
  Vector2 mouseScrollDelta() const { return scroll_; }
  // The pointer's move since the last frame (an unlocked cursor).
  Vector2 mouseDelta() const { return mouseDelta_; }
  // The locked cursor's relative motion this frame (zero while unlocked).
  Vector2 lookDelta() const { return lookDelta_; }

  CursorLockMode cursorLock = CursorLockMode::None;
  bool cursorVisible = true;

  // The platform's own button `from` is read as `to` instead ("" for no button),
  // and `from` reads up. A route takes hold, or lets go, only while `from` is
  // released, so a press that began under one route ends under it: the click
  // that captures the cursor does not also fire when the route opens.
  void RouteButton(const std::string& from, const std::string& to);
  void ClearRoute(const std::string& from);
  void ClearRoutes();
  // Whether the mouse buttons hold what they are bound to ("Fire1", ...). A free
  // cursor's clicks are the UI's, so a first-person level switches them off until it
  // captures the cursor. Like a route, the change waits until no mouse button is
  // held: the click that captures the cursor is not also a shot.
  void SetMouseBound(bool bound) { mouseBoundWanted_ = bound; }
  bool mouseBound() const { return mouseBound_; }

 private:
  static int Index(KeyCode k) { return static_cast<int>(k); }
  float BuiltInAxis(const std::string& name) const;
  std::vector<Touch> touches_;
  std::map<int, Vector2> lastTouchPos_;
  Vector2 mouse_, mouseDelta_, lookDelta_;
  std::vector<MotionAxis> motionAxes_;
  bool mouseHeld_[3] = {}, mousePrev_[3] = {};
  bool keys_[static_cast<int>(KeyCode::Count)] = {};
  bool keysPrev_[static_cast<int>(KeyCode::Count)] = {};
  std::map<std::string, float> axes_;
  std::map<std::string, bool> buttons_, buttonsPrev_;  // as routed
  std::map<std::string, bool> rawButtons_;             // as fed
  struct Route {
    std::optional<std::string> active, wanted;  // empty optional: not routed
  };
  std::map<std::string, Route> routes_;
  bool mouseBound_ = true, mouseBoundWanted_ = true;
  struct BindingScratch;  // the bindings' raw input and values, kept between frames
  std::shared_ptr<BindingScratch> bindingScratch_;
  void ApplyRoutes();
  Vector2 scroll_;
};

// Static access to the current engine's input snapshot.
struct Input {
  static int touchCount();
  static Touch GetTouch(int i);
  static bool touchSupported();
  static Vector3 mousePosition();
  static bool GetMouseButton(int b);
  static bool GetMouseButtonDown(int b);
  static bool GetMouseButtonUp(int b);
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static bool anyKeyDown();
  static float GetAxis(const std::string& name);
  static float GetAxisRaw(const std::string& name) { return GetAxis(name); }
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);
  static Vector2 mouseScrollDelta();
};

struct Cursor {
  static CursorLockMode lockState();
  static void SetLockState(CursorLockMode m);
  static bool visible();
  static void SetVisible(bool v);
};

}  // namespace engine

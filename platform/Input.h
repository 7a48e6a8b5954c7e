#pragma once
// Input model. The backend (window) or a scenario feeds raw state between frames;
// the engine takes a snapshot at the start of each frame, and game code reads the
// snapshot through the static Input facade. Touch positions are screen pixels with
// the origin at the bottom-left.
#include <map>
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
// Names as scenarios write them: "A".."Z", "Alpha0".."Alpha9", "Escape", "Space",
// "Return", "LeftArrow", "F11", ...
const char* KeyName(KeyCode k);
KeyCode KeyFromName(const std::string& name);  // KeyCode::None when unknown

enum class CursorLockMode { None, Locked, Confined };

// Raw state fed between frames.
class InputFeed {
 public:
  void SetTouch(int id, TouchPhase phase, Vector2 position);
  void SetMousePosition(Vector2 p) { mouse_ = p; }
  void SetMouseButton(int button, bool held);
  // Press and release: down in the next frame, up in the frame after.
  void ClickMouse(int button, Vector2 position);
  void SetKey(KeyCode k, bool held);
  void PressKey(KeyCode k);  // down in the next frame, up after it
  void SetAxis(const std::string& name, float v) { axes_[name] = v; }
  void SetButton(const std::string& name, bool held) { buttons_[name] = held; }
  void AddScroll(Vector2 d) { scroll_ += d; }
  void Clear();

 private:
  friend class InputState;
  struct TouchFeed {
    TouchPhase phase;
    Vector2 position;
  };
  std::map<int, TouchFeed> touches_;
  Vector2 mouse_;
  bool mouseHeld_[3] = {false, false, false};
  int mouseReleaseAfter_[3] = {0, 0, 0};  // snapshots until an automatic release
  bool keysHeld_[static_cast<int>(KeyCode::Count)] = {};
  std::set<int> keyReleaseAfter_;
  std::map<std::string, float> axes_;
  std::map<std::string, bool> buttons_;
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
  bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseHeld_[b] && !mousePrev_[b]; }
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
  Vector2 mouseDelta() const { return mouseDelta_; }

  CursorLockMode cursorLock = CursorLockMode::None;
  bool cursorVisible = true;

 private:
  static int Index(KeyCode k) { return static_cast<int>(k); }
  std::vector<Touch> touches_;
  std::map<int, Vector2> lastTouchPos_;
  Vector2 mouse_, mouseDelta_;
  bool mouseHeld_[3] = {}, mousePrev_[3] = {};
  bool keys_[static_cast<int>(KeyCode::Count)] = {};
  bool keysPrev_[static_cast<int>(KeyCode::Count)] = {};
  std::map<std::string, float> axes_;
  std::map<std::string, bool> buttons_, buttonsPrev_;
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

#include "platform/Input.h"

#include "platform/Engine.h"

namespace engine {

namespace {
struct KeyEntry {
  KeyCode code;
  const char* name;
};
const KeyEntry kKeys[] = {
    {KeyCode::None, "None"},         {KeyCode::A, "A"},
    {KeyCode::B, "B"},               {KeyCode::C, "C"},
    {KeyCode::D, "D"},               {KeyCode::E, "E"},
    {KeyCode::F, "F"},               {KeyCode::G, "G"},
    {KeyCode::H, "H"},               {KeyCode::I, "I"},
    {KeyCode::J, "J"},               {KeyCode::K, "K"},
    {KeyCode::L, "L"},               {KeyCode::M, "M"},
    {KeyCode::N, "N"},               {KeyCode::O, "O"},
    {KeyCode::P, "P"},               {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},               {KeyCode::S, "S"},
    {KeyCode::T, "T"},               {KeyCode::U, "U"},
    {KeyCode::V, "V"},               {KeyCode::W, "W"},
    {KeyCode::X, "X"},               {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},               {KeyCode::Alpha0, "Alpha0"},
    {KeyCode::Alpha1, "Alpha1"},     {KeyCode::Alpha2, "Alpha2"},
    {KeyCode::Alpha3, "Alpha3"},     {KeyCode::Alpha4, "Alpha4"},
    {KeyCode::Alpha5, "Alpha5"},     {KeyCode::Alpha6, "Alpha6"},
    {KeyCode::Alpha7, "Alpha7"},     {KeyCode::Alpha8, "Alpha8"},
    {KeyCode::Alpha9, "Alpha9"},     {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},       {KeyCode::Return, "Return"},
    {KeyCode::Backspace, "Backspace"}, {KeyCode::Tab, "Tab"},
    {KeyCode::Delete, "Delete"},     {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::RightArrow, "RightArrow"}, {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"}, {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightShift, "RightShift"}, {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightControl, "RightControl"}, {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::RightAlt, "RightAlt"}, {KeyCode::F1, "F1"},
    {KeyCode::F2, "F2"},             {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"},             {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"},             {KeyCode::F7, "F7"},
    {KeyCode::F8, "F8"},             {KeyCode::F9, "F9"},
    {KeyCode::F10, "F10"},           {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},
};
}  // namespace

const char* KeyName(KeyCode k) {
  for (auto& e : kKeys)
    if (e.code == k) return e.name;
  return "None";
}

KeyCode KeyFromName(const std::string& name) {
  for (auto& e : kKeys)
    if (name == e.name) return e.code;
  if (name == "Enter") return KeyCode::Return;
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'a'));
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  return KeyCode::None;
}

const char* TouchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "began";
}

bool TouchPhaseFromName(const std::string& name, TouchPhase& out) {
  for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                       TouchPhase::Ended, TouchPhase::Canceled})
    if (name == TouchPhaseName(p)) {
      out = p;
      return true;
    }
  return false;
}

void InputFeed::SetTouch(int id, TouchPhase phase, Vector2 position) {
  touches_[id] = {phase, position};
}

void InputFeed::SetMouseButton(int button, bool held) {
  if (button < 0 || button > 2) return;
  mouseHeld_[button] = held;
  mouseReleaseAfter_[button] = 0;
}

void InputFeed::ClickMouse(int button, Vector2 position) {
  if (button < 0 || button > 2) return;
  mouse_ = position;
  mouseHeld_[button] = true;
  mouseReleaseAfter_[button] = 1;
}

void InputFeed::SetKey(KeyCode k, bool held) {
  keysHeld_[static_cast<int>(k)] = held;
  keyReleaseAfter_.erase(static_cast<int>(k));
}

void InputFeed::PressKey(KeyCode k) {
  keysHeld_[static_cast<int>(k)] = true;
  keyReleaseAfter_.insert(static_cast<int>(k));
}

void InputFeed::Clear() { *this = InputFeed{}; }

void InputState::Snapshot(InputFeed& feed, float unscaledDt) {
  // Touches: the feed holds each touch's phase and place until changed; ended and
  // canceled touches are seen for one frame and then leave.
  touches_.clear();
  for (auto it = feed.touches_.begin(); it != feed.touches_.end();) {
    Touch t;
    t.fingerId = it->first;
    t.position = it->second.position;
    t.phase = it->second.phase;
    t.deltaTime = unscaledDt;
    auto last = lastTouchPos_.find(t.fingerId);
    t.deltaPosition = (last != lastTouchPos_.end() && t.phase != TouchPhase::Began)
                          ? t.position - last->second
                          : Vector2{};
    lastTouchPos_[t.fingerId] = t.position;
    touches_.push_back(t);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      lastTouchPos_.erase(t.fingerId);
      it = feed.touches_.erase(it);
    } else {
      ++it;
    }
  }

  mouseDelta_ = feed.mouse_ - mouse_;
  mouse_ = feed.mouse_;
  for (int b = 0; b < 3; ++b) {
    mousePrev_[b] = mouseHeld_[b];
    mouseHeld_[b] = feed.mouseHeld_[b];
    if (feed.mouseReleaseAfter_[b] > 0 && --feed.mouseReleaseAfter_[b] == 0)
      feed.mouseHeld_[b] = false;
  }

  for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) {
    keysPrev_[k] = keys_[k];
    keys_[k] = feed.keysHeld_[k];
  }
  for (int k : feed.keyReleaseAfter_) feed.keysHeld_[k] = false;
  feed.keyReleaseAfter_.clear();

  axes_ = feed.axes_;
  buttonsPrev_ = buttons_;
  buttons_ = feed.buttons_;
  scroll_ = feed.scroll_;
  feed.scroll_ = {};
}

bool InputState::anyKeyDown() const {
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
    if (keys_[k] && !keysPrev_[k]) return true;
  for (int b = 0; b < 3; ++b)
    if (mouseHeld_[b] && !mousePrev_[b]) return true;
  return false;
}

float InputState::GetAxis(const std::string& name) const {
  auto it = axes_.find(name);
  if (it != axes_.end()) return it->second;
  // Built-in axes when nothing feeds them by name.
  if (name == "Mouse X") return mouseDelta_.x * 0.1f;
  if (name == "Mouse Y") return mouseDelta_.y * 0.1f;
  if (name == "Mouse ScrollWheel") return scroll_.y * 0.1f;
  if (name == "Horizontal")
    return (GetKey(KeyCode::D) || GetKey(KeyCode::RightArrow) ? 1.0f : 0.0f) -
           (GetKey(KeyCode::A) || GetKey(KeyCode::LeftArrow) ? 1.0f : 0.0f);
  if (name == "Vertical")
    return (GetKey(KeyCode::W) || GetKey(KeyCode::UpArrow) ? 1.0f : 0.0f) -
           (GetKey(KeyCode::S) || GetKey(KeyCode::DownArrow) ? 1.0f : 0.0f);
  return 0.0f;
}

bool InputState::GetButton(const std::string& name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second;
}
bool InputState::GetButtonDown(const std::string& name) const {
  auto it = buttonsPrev_.find(name);
  return GetButton(name) && !(it != buttonsPrev_.end() && it->second);
}
bool InputState::GetButtonUp(const std::string& name) const {
  auto it = buttonsPrev_.find(name);
  return !GetButton(name) && it != buttonsPrev_.end() && it->second;
}

// ---- facade ----
static const InputState& In() { return Engine::Current().input(); }
int Input::touchCount() { return In().touchCount(); }
Touch Input::GetTouch(int i) { return In().GetTouch(i); }
bool Input::touchSupported() { return Engine::Current().platform() == RuntimePlatform::Android; }
Vector3 Input::mousePosition() { return Vector3(In().mousePosition()); }
bool Input::GetMouseButton(int b) { return In().GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return In().GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return In().GetMouseButtonUp(b); }
bool Input::GetKey(KeyCode k) { return In().GetKey(k); }
bool Input::GetKeyDown(KeyCode k) { return In().GetKeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return In().GetKeyUp(k); }
bool Input::anyKeyDown() { return In().anyKeyDown(); }
float Input::GetAxis(const std::string& name) { return In().GetAxis(name); }
bool Input::GetButton(const std::string& name) { return In().GetButton(name); }
bool Input::GetButtonDown(const std::string& name) { return In().GetButtonDown(name); }
bool Input::GetButtonUp(const std::string& name) { return In().GetButtonUp(name); }
Vector2 Input::mouseScrollDelta() { return In().mouseScrollDelta(); }

CursorLockMode Cursor::lockState() { return Engine::Current().input().cursorLock; }
void Cursor::SetLockState(CursorLockMode m) { Engine::Current().input().cursorLock = m; }
bool Cursor::visible() { return Engine::Current().input().cursorVisible; }
void Cursor::SetVisible(bool v) { Engine::Current().input().cursorVisible = v; }

}  // namespace engine

#include "platform/Input.h"

#include "platform/Engine.h"
#include "platform/InputBindings.h"

namespace engine {

struct InputState::BindingScratch {
  RawInput raw;
  BoundValues bound;
  // The bindings `bound` holds the names of; held, so that another set of
  // bindings can never take its address.
  std::shared_ptr<const std::vector<Binding>> of;
};

namespace {
// dst = src for two sorted maps, keeping dst's nodes (and their key strings)
// where the keys match: a steady frame's copies of the named buttons and axes
// then allocate nothing.
// Keys of dst that src lacks go, unless `keep` says otherwise: then they stay
// with a value-initialised value (for a button map: not held, which reads as
// absent does).
template <class Map, class Keep>
void AssignInPlace(Map& dst, const Map& src, Keep&& keep) {
  auto drop = [&](typename Map::iterator it) {
    if (!keep(it->first)) return dst.erase(it);
    it->second = typename Map::mapped_type{};
    return std::next(it);
  };
  auto d = dst.begin();
  for (const auto& [key, value] : src) {
    while (d != dst.end() && d->first < key) d = drop(d);
    if (d != dst.end() && d->first == key) {
      d->second = value;
      ++d;
    } else {
      d = std::next(dst.emplace_hint(d, key, value));
    }
  }
  while (d != dst.end()) d = drop(d);
}
template <class Map>
void AssignInPlace(Map& dst, const Map& src) {
  AssignInPlace(dst, src, [](const auto&) { return false; });
}

// dst = src for two sorted sets, keeping dst's nodes where the keys match.
template <class Set>
void AssignSetInPlace(Set& dst, const Set& src) {
  auto d = dst.begin();
  for (const auto& key : src) {
    while (d != dst.end() && *d < key) d = dst.erase(d);
    if (d != dst.end() && *d == key)
      ++d;
    else
      d = std::next(dst.emplace_hint(d, key));
  }
  dst.erase(d, dst.end());
}

// dst = the union of a and b, a value found in both being a's plus b's.
template <class Map>
void AssignMergedInPlace(Map& dst, const Map& a, const Map& b) {
  auto d = dst.begin();
  auto put = [&](const auto& key, const auto& value) {
    while (d != dst.end() && d->first < key) d = dst.erase(d);
    if (d != dst.end() && d->first == key) {
      d->second = value;
      ++d;
    } else {
      d = std::next(dst.emplace_hint(d, key, value));
    }
  };
  auto i = a.begin(), j = b.begin();
  while (i != a.end() || j != b.end()) {
    if (j == b.end() || (i != a.end() && i->first < j->first)) {
      put(i->first, i->second);
      ++i;
    } else if (i == a.end() || j->first < i->first) {
      put(j->first, j->second);
      ++j;
    } else {
      put(i->first, i->second + j->second);
      ++i;
      ++j;
    }
  }
  dst.erase(d, dst.end());
}

struct KeyEntry {
  KeyCode code;
  const char* name;
};
// clang-format off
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
// clang-format on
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

// clang-format off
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
// clang-format on

bool TouchPhaseFromName(const std::string& name, TouchPhase& out) {
  for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                       TouchPhase::Ended, TouchPhase::Canceled})
    if (name == TouchPhaseName(p)) {
      out = p;
      return true;
    }
  return false;
}

void EdgeQueue::Set(bool v) {
  if (v != latest()) q_.push_back(v);
}

bool EdgeQueue::Next() {
  if (!q_.empty()) {
    shown_ = q_.front();
    q_.erase(q_.begin());
  }
  return shown_;
}

InputFeed::InputFeed() : motionAxes_{{"Mouse X", false, 0.1f}, {"Mouse Y", true, 0.1f}} {}

void InputFeed::SetTouch(int id, TouchPhase phase, Vector2 position) {
  std::vector<TouchFeed>& q = touches_[id];
  // A shown state that is not the last one has had its frame.
  while (q.size() > 1 && q.front().shown) q.erase(q.begin());
  if (!q.empty() && q.front().shown) q.clear();
  // Moves not yet seen merge: the frame sees where the finger is now.
  if (!q.empty() && (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) &&
      q.back().phase == phase) {
    q.back().position = position;
    return;
  }
  q.push_back({phase, position, false});
}

void InputFeed::SetBindings(std::vector<Binding> bindings) {
  motionAxes_ = MotionAxesOf(bindings);
  bindings_ = std::make_shared<const std::vector<Binding>>(std::move(bindings));
}

bool InputFeed::TouchInUse(int id) const {
  auto it = touches_.find(id);
  if (it == touches_.end() || it->second.empty()) return false;
  const TouchPhase last = it->second.back().phase;
  return !(last == TouchPhase::Ended || last == TouchPhase::Canceled);
}

void InputFeed::SetMouseButton(int button, bool held) {
  if (button < 0 || button > 2) return;
  mouseButtons_[button].Set(held);
}

void InputFeed::ClickMouse(int button, Vector2 position) {
  if (button < 0 || button > 2) return;
  mouse_ = position;
  mouseButtons_[button].Set(true);
  mouseButtons_[button].Set(false);
}

void InputFeed::SetKey(KeyCode k, bool held) { keys_[static_cast<int>(k)].Set(held); }

void InputFeed::PressKey(KeyCode k) {
  keys_[static_cast<int>(k)].Set(true);
  keys_[static_cast<int>(k)].Set(false);
}

void InputFeed::Clear() { *this = InputFeed{}; }

void InputState::Snapshot(InputFeed& feed, float unscaledDt) {
  // Touches: each queued change of a touch is seen in a frame of its own; the last
  // one holds, except ended and canceled touches, which are seen once and leave.
  touches_.clear();
  for (auto it = feed.touches_.begin(); it != feed.touches_.end();) {
    std::vector<InputFeed::TouchFeed>& q = it->second;
    while (q.size() > 1 && q.front().shown) q.erase(q.begin());
    if (q.empty()) {
      it = feed.touches_.erase(it);
      continue;
    }
    InputFeed::TouchFeed& f = q.front();
    f.shown = true;
    Touch t;
    t.fingerId = it->first;
    t.position = f.position;
    t.phase = f.phase;
    t.deltaTime = unscaledDt;
    auto last = lastTouchPos_.find(t.fingerId);
    t.deltaPosition = (last != lastTouchPos_.end() && t.phase != TouchPhase::Began)
                          ? t.position - last->second
                          : Vector2{};
    lastTouchPos_[t.fingerId] = t.position;
    touches_.push_back(t);
    const bool gone = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (gone) lastTouchPos_.erase(t.fingerId);
    if (gone && q.size() == 1)
      it = feed.touches_.erase(it);
    else
      ++it;
  }

  mouseDelta_ = feed.mouse_ - mouse_;
  mouse_ = feed.mouse_;
  // Relative motion looks only while the cursor is locked, as a window reports it.
  lookDelta_ = cursorLock == CursorLockMode::Locked ? feed.motion_ : Vector2{};
  feed.motion_ = {};
  motionAxes_ = feed.motionAxes_;
  for (int b = 0; b < 3; ++b) {
    mousePrev_[b] = mouseHeld_[b];
    mouseHeld_[b] = feed.mouseButtons_[b].Next();
  }

  for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) {
    keysPrev_[k] = keys_[k];
    keys_[k] = feed.keys_[k].Next();
  }

  scroll_ = feed.scroll_;
  feed.scroll_ = {};

  // Named axes and buttons: what the feed holds by name (a scenario's `axis` and
  // `button`), plus what the bound keys, mouse buttons and pads hold this frame.
  AssignInPlace(buttonsPrev_, buttons_);
  for (auto& [name, q] : feed.buttons_) rawButtons_[name] = q.Next();
  if (!feed.bindings_) {
    AssignInPlace(axes_, feed.axes_);
  } else {
    // The raw state and the bound values are kept from frame to frame and
    // updated in place: a steady frame evaluates the bindings without allocating.
    if (!bindingScratch_) bindingScratch_ = std::make_shared<BindingScratch>();
    RawInput& raw = bindingScratch_->raw;
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
      if (keys_[k])
        raw.keys.insert(static_cast<KeyCode>(k));
      else
        raw.keys.erase(static_cast<KeyCode>(k));
    }
    if (!mouseHeld_[0] && !mouseHeld_[1] && !mouseHeld_[2]) mouseBound_ = mouseBoundWanted_;
    for (int b = 0; b < 3; ++b) raw.mouseButtons[b] = mouseBound_ && mouseHeld_[b];
    raw.wheel = scroll_.y;
    AssignInPlace(raw.padAxes, feed.padAxes_);
    AssignSetInPlace(raw.padButtons, feed.padButtons_);
    BoundValues& bound = bindingScratch_->bound;
    if (bindingScratch_->of != feed.bindings_) {
      bound = {};
      bindingScratch_->of = feed.bindings_;
    }
    EvaluateBindings(*feed.bindings_, raw, bound);
    // The named axes are the feed's plus the bound ones, summed where both name one.
    AssignMergedInPlace(axes_, feed.axes_, bound.axes);
    for (const auto& [name, held] : bound.buttons) {
      auto it = feed.buttons_.find(name);
      rawButtons_[name] = held || (it != feed.buttons_.end() && rawButtons_[name]);
    }
  }
  ApplyRoutes();
}

void InputState::RouteButton(const std::string& from, const std::string& to) {
  routes_[from].wanted = to;
}

void InputState::ClearRoute(const std::string& from) {
  auto it = routes_.find(from);
  if (it != routes_.end()) it->second.wanted.reset();
}

void InputState::ClearRoutes() {
  for (auto& [from, r] : routes_) r.wanted.reset();
}

void InputState::ApplyRoutes() {
  for (auto it = routes_.begin(); it != routes_.end();) {
    auto held = rawButtons_.find(it->first);
    Route& r = it->second;
    if (!(held != rawButtons_.end() && held->second)) r.active = r.wanted;
    if (!r.active && !r.wanted)
      it = routes_.erase(it);
    else
      ++it;
  }
  // A routed button's names stay in the map between frames (as not held), so a
  // route that writes them each frame does not make them anew.
  AssignInPlace(buttons_, rawButtons_, [&](const std::string& name) {
    if (routes_.count(name)) return true;
    for (const auto& [from, r] : routes_)
      if (r.active && *r.active == name) return true;
    return false;
  });
  for (const auto& [from, r] : routes_) {
    if (!r.active) continue;
    auto held = rawButtons_.find(from);
    const bool down = held != rawButtons_.end() && held->second;
    buttons_[from] = false;
    if (!r.active->empty() && down) buttons_[*r.active] = true;
  }
}

bool InputState::anyKeyDown() const {
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
    if (keys_[k] && !keysPrev_[k]) return true;
  for (int b = 0; b < 3; ++b)
    if (mouseHeld_[b] && !mousePrev_[b]) return true;
  return false;
}

float InputState::GetAxis(const std::string& name) const {
  float motion = 0;
  for (const MotionAxis& m : motionAxes_)
    if (m.name == name) motion += (m.vertical ? lookDelta_.y : lookDelta_.x) * m.scale;
  auto it = axes_.find(name);
  if (it != axes_.end()) return it->second + motion;
  return BuiltInAxis(name) + motion;
}

float InputState::BuiltInAxis(const std::string& name) const {
  // Built-in axes when nothing feeds them by name.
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

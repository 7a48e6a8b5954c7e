/*
 * Keeps named virtual axes and buttons in a module attached to the current engine, and drives them
 * from on-screen controls. Pointer events reach a control, which turns them into SetAxis or
 * SetButtonDown/SetButtonUp calls; game code reads the result through GetAxis and the GetButton
 * family. Axis controls register in OnEnable and must unregister in OnDisable, because a
 * registered name hides the platform axis. PlatformButton bypasses this store and writes to the
 * engine's input feed instead.
 */
#include "platform/packages/VirtualInput.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

// Per-engine state; installed on first use so games without on-screen controls
// pay nothing.
class VirtualInputModule : public EngineModule {
 public:
  // One control's share of an axis. The owner is an identity to compare and is never dereferenced.
  struct AxisSource {
    const void* owner;
    float value;
  };
  // A press and release inside one frame leaves held false but down and up both true, so a quick
  // tap is still seen.
  struct ButtonState {
    bool held = false;
    bool down = false;  // this frame
    bool up = false;
  };
  // A name is present only while it has at least one source; its presence is what counts as
  // registered.
  std::map<std::string, std::vector<AxisSource>> axes;
  std::map<std::string, ButtonState> buttons;

  // Edges last one frame.
  void EndOfFrame() override {
    for (auto& [name, b] : buttons) b.down = b.up = false;
  }
  void OnSceneUnloading() override { Reset(); }
  void Reset() {
    axes.clear();
    buttons.clear();
  }
};

// Calls that store something pass create = true; reads and removals pass false and get null while
// the module does not exist. Null also comes back when no engine is current, so callers must check
// for it.
VirtualInputModule* Module(bool create) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  auto* m = e->GetModule<VirtualInputModule>();
  if (!m && create) m = e->AddModule(std::make_unique<VirtualInputModule>());
  return m;
}

}  // namespace

void VirtualInput::RegisterAxis(const std::string& name, const void* owner) {
  auto* m = Module(true);
  if (!m) return;
  auto& sources = m->axes[name];
  // Registering again keeps the entry and its current value, so an owner appears once per name.
  for (auto& s : sources)
    if (s.owner == owner) return;
  sources.push_back({owner, 0.0f});
}

void VirtualInput::UnregisterAxis(const std::string& name, const void* owner) {
  auto* m = Module(false);
  if (!m) return;
  auto it = m->axes.find(name);
  if (it == m->axes.end()) return;
  std::erase_if(it->second, [owner](const auto& s) { return s.owner == owner; });
  // Removing the name with its last source hands GetAxis back to the platform axis.
  if (it->second.empty()) m->axes.erase(it);
}

void VirtualInput::SetAxis(const std::string& name, float value, const void* owner) {
  auto* m = Module(true);
  if (!m) return;
  auto& sources = m->axes[name];
  for (auto& s : sources)
    if (s.owner == owner) {
      s.value = value;
      return;
    }
  // This owner has no entry yet, for example after a Reset while its control stayed enabled, so
  // setting the value registers it.
  sources.push_back({owner, value});
}

void VirtualInput::SetButtonDown(const std::string& name) {
  auto* m = Module(true);
  if (!m) return;
  auto& b = m->buttons[name];
  // A repeated press while held must not produce a second down edge.
  if (b.held) return;
  b.held = true;
  b.down = true;
}

void VirtualInput::SetButtonUp(const std::string& name) {
  auto* m = Module(true);
  if (!m) return;
  auto& b = m->buttons[name];
  if (!b.held) return;
  b.held = false;
  b.up = true;
}

bool VirtualInput::AxisRegistered(const std::string& name) {
  auto* m = Module(false);
  return m && m->axes.count(name) > 0;
}

float VirtualInput::GetAxis(const std::string& name) {
  auto* m = Module(false);
  if (m) {
    auto it = m->axes.find(name);
    if (it != m->axes.end()) {
      // Sources are taken in registration order and not summed: values 0, 0.5 and -1 read as 0.5.
      for (const auto& s : it->second)
        if (s.value != 0.0f) return s.value;
      // Sources at rest still own the name, so the platform axis is not consulted.
      return 0.0f;
    }
  }
  return Engine::CurrentOrNull() ? Input::GetAxis(name) : 0.0f;
}

namespace {
// Null means no press was ever stored under the name. The pointer refers into the module's map and
// is valid only until Reset clears it.
const VirtualInputModule::ButtonState* Button(const std::string& name) {
  auto* m = Module(false);
  if (!m) return nullptr;
  auto it = m->buttons.find(name);
  return it == m->buttons.end() ? nullptr : &it->second;
}
}  // namespace

bool VirtualInput::GetButton(const std::string& name) {
  if (!Engine::CurrentOrNull()) return false;
  const auto* b = Button(name);
  return (b && b->held) || Input::GetButton(name);
}

bool VirtualInput::GetButtonDown(const std::string& name) {
  if (!Engine::CurrentOrNull()) return false;
  const auto* b = Button(name);
  return (b && b->down) || Input::GetButtonDown(name);
}

bool VirtualInput::GetButtonUp(const std::string& name) {
  if (!Engine::CurrentOrNull()) return false;
  const auto* b = Button(name);
  return (b && b->up) || Input::GetButtonUp(name);
}

void VirtualInput::Reset() {
  if (auto* m = Module(false)) m->Reset();
}

// ---- VirtualJoystick ----

void VirtualJoystick::OnEnable() {
  // Copies of the names keep Publish and OnDisable on the axes registered here, even if the public
  // fields change while the stick is enabled.
  registeredH_ = horizontalAxisName;
  registeredV_ = verticalAxisName;
  if (!registeredH_.empty()) VirtualInput::RegisterAxis(registeredH_, this);
  if (!registeredV_.empty()) VirtualInput::RegisterAxis(registeredV_, this);
}

void VirtualJoystick::OnDisable() {
  // Must come before unregistering: it publishes zero through SetAxis, which would add the source
  // back afterwards.
  Release();
  if (!registeredH_.empty()) VirtualInput::UnregisterAxis(registeredH_, this);
  if (!registeredV_.empty()) VirtualInput::UnregisterAxis(registeredV_, this);
  registeredH_.clear();
  registeredV_.clear();
}

// Converts movementRange to screen pixels: 100 at a world scale of 0.5 gives 50. The absolute
// value keeps a mirrored element's range positive.
float VirtualJoystick::Range() const {
  return movementRange * std::abs(transform()->lossyScale().x);
}

void VirtualJoystick::OnPointerDown(const PointerEventData& e) {
  if (held()) return;  // one finger drives the stick
  pointer_ = e.pointerId;
  // centre_ may be dragged along later, while home_ remembers where Release puts the base back.
  home_ = centre_ = transform()->position();
  if (Transform* k = knob ? knob->transform() : nullptr)
    k->SetLocalScale({pressedKnobScale, pressedKnobScale, 1});
  // The press itself deflects the stick, so touching it off centre gives a value at once.
  Follow(e.position);
}

void VirtualJoystick::OnInitializePotentialDrag(PointerEventData& e) {
  e.useDragThreshold = false;  // the stick answers from the first move
}

void VirtualJoystick::OnDrag(const PointerEventData& e) {
  if (e.pointerId == pointer_) Follow(e.position);
}

void VirtualJoystick::OnPointerUp(const PointerEventData& e) {
  if (e.pointerId == pointer_) Release();
}

void VirtualJoystick::Follow(Vector2 pointer) {
  const float range = Range();
  // Guards the divisions by range below; the last published value stands.
  if (range <= 0) return;
  Vector2 offset{pointer.x - centre_.x, pointer.y - centre_.y};
  const float len = std::sqrt(offset.x * offset.x + offset.y * offset.y);
  // Past the range the offset is shortened along its own direction. With range 50 and offset (60,
  // 80), length 100, the rim is (30, 40) and (0.6, 0.8) is published.
  if (len > range) {
    const Vector2 rim{offset.x * range / len, offset.y * range / len};
    if (FollowsFinger()) {
      // The base moves so the finger sits on its rim.
      centre_.x += offset.x - rim.x;
      centre_.y += offset.y - rim.y;
      transform()->SetPosition(centre_);
    }
    offset = rim;
  }
  // Placed in absolute coordinates after any base move, since moving the base would carry a child
  // knob with it.
  if (Transform* k = knob ? knob->transform() : nullptr)
    k->SetPosition({centre_.x + offset.x, centre_.y + offset.y, centre_.z});
  Publish({offset.x / range, offset.y / range});
}

void VirtualJoystick::Publish(Vector2 v) {
  value_ = v;
  if (!registeredH_.empty()) VirtualInput::SetAxis(registeredH_, v.x, this);
  if (!registeredV_.empty()) VirtualInput::SetAxis(registeredV_, v.y, this);
}

void VirtualJoystick::Release() {
  // Makes a second call harmless, as when OnDisable follows a normal pointer release.
  if (!held()) return;
  pointer_ = kNone;
  // The base goes back before the knob is placed, for the same reason as in Follow.
  if (centre_.x != home_.x || centre_.y != home_.y) transform()->SetPosition(home_);
  centre_ = home_;
  if (Transform* k = knob ? knob->transform() : nullptr) {
    k->SetPosition(home_);
    k->SetLocalScale({1, 1, 1});
  }
  Publish({0, 0});
}

// ---- VirtualButton ----

void VirtualButton::OnPointerDown(const PointerEventData&) {
  if (held_) return;
  held_ = true;
  VirtualInput::SetButtonDown(buttonName);
}

void VirtualButton::OnPointerUp(const PointerEventData&) {
  if (!held_) return;
  held_ = false;
  VirtualInput::SetButtonUp(buttonName);
}

void VirtualButton::OnDisable() {
  if (held_) {
    held_ = false;
    VirtualInput::SetButtonUp(buttonName);
  }
}

// ---- VirtualAxisButton ----

void VirtualAxisButton::OnEnable() {
  registered_ = axisName;
  if (!registered_.empty()) VirtualInput::RegisterAxis(registered_, this);
}

void VirtualAxisButton::OnDisable() {
  // Unregistering drops the source together with its value, so no zero has to be published first.
  pointer_ = kNone;
  if (!registered_.empty()) VirtualInput::UnregisterAxis(registered_, this);
  registered_.clear();
}

void VirtualAxisButton::OnPointerDown(const PointerEventData& e) {
  if (held()) return;  // one finger holds it
  pointer_ = e.pointerId;
  // The value is read at press time; changing the field during a hold shows only at the next
  // press.
  if (!registered_.empty()) VirtualInput::SetAxis(registered_, value, this);
}

void VirtualAxisButton::OnPointerUp(const PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  pointer_ = kNone;
  if (!registered_.empty()) VirtualInput::SetAxis(registered_, 0, this);
}

// ---- TouchPad ----

void TouchPad::OnEnable() {
  registeredH_ = horizontalAxisName;
  registeredV_ = verticalAxisName;
  if (!registeredH_.empty()) VirtualInput::RegisterAxis(registeredH_, this);
  if (!registeredV_.empty()) VirtualInput::RegisterAxis(registeredV_, this);
}

void TouchPad::OnDisable() {
  pointer_ = kNone;
  // Zeroed before unregistering, since SetAxis would otherwise register the pad again.
  Publish({0, 0});
  if (!registeredH_.empty()) VirtualInput::UnregisterAxis(registeredH_, this);
  if (!registeredV_.empty()) VirtualInput::UnregisterAxis(registeredV_, this);
  registeredH_.clear();
  registeredV_.clear();
}

// The pointer events of a frame come before the frame's updates; once every
// reader has had this frame's move, the pad rests until the finger moves again.
void TouchPad::LateUpdate() {
  if (value_.x != 0 || value_.y != 0) Publish({0, 0});
}

void TouchPad::OnPointerDown(const PointerEventData& e) {
  if (held()) return;
  pointer_ = e.pointerId;
  // Only the starting point is stored, so unlike the stick a press alone moves nothing.
  last_ = e.position;
}

void TouchPad::OnInitializePotentialDrag(PointerEventData& e) {
  e.useDragThreshold = false;  // small aiming moves count from the first pixel
}

void TouchPad::OnDrag(const PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  const int h = Screen::height();
  const Vector2 moved{e.position.x - last_.x, e.position.y - last_.y};
  // Updated even if the height check below returns, so the skipped move is not added to a later
  // one.
  last_ = e.position;
  if (h <= 0) return;
  // With 60 units per screen height and a 1200-pixel screen, a 20-pixel move adds 1.
  const float k = unitsPerScreenHeight / static_cast<float>(h);
  // Added to the current value because several drags may arrive before LateUpdate clears it;
  // replacing it would lose the earlier ones.
  Publish({value_.x + moved.x * k, value_.y + moved.y * k});
}

void TouchPad::OnPointerUp(const PointerEventData& e) {
  // The value is left alone, so a move made just before lifting the finger still reaches this
  // frame's readers.
  if (e.pointerId == pointer_) pointer_ = kNone;
}

void TouchPad::Publish(Vector2 v) {
  value_ = v;
  if (!registeredH_.empty()) VirtualInput::SetAxis(registeredH_, v.x, this);
  if (!registeredV_.empty()) VirtualInput::SetAxis(registeredV_, v.y, this);
}

// ---- PlatformButton ----

void PlatformButton::Hold(bool on) {
  // Only changes reach the feed, so disabling a button that is not held sends no release.
  if (held_ == on) return;
  held_ = on;
  if (Engine* e = Engine::CurrentOrNull()) e->inputFeed().SetButton(buttonName, on);
}

void PlatformButton::OnPointerDown(const PointerEventData&) { Hold(true); }
void PlatformButton::OnPointerUp(const PointerEventData&) { Hold(false); }
void PlatformButton::OnDisable() { Hold(false); }

// ---- registration ----

namespace {

void ReflectJoystick(TypeBuilder<VirtualJoystick>& t) {
  t.Field("horizontalAxisName", &VirtualJoystick::horizontalAxisName)
      .Field("verticalAxisName", &VirtualJoystick::verticalAxisName)
      .Field("movementRange", &VirtualJoystick::movementRange)
      .Field("knob", &VirtualJoystick::knob)
      .Field("pressedKnobScale", &VirtualJoystick::pressedKnobScale);
}

void ReflectTouchPad(TypeBuilder<TouchPad>& t) {
  t.Field("horizontalAxisName", &TouchPad::horizontalAxisName)
      .Field("verticalAxisName", &TouchPad::verticalAxisName)
      .Field("unitsPerScreenHeight", &TouchPad::unitsPerScreenHeight);
}

void ReflectPlatformButton(TypeBuilder<PlatformButton>& t) {
  t.Field("buttonName", &PlatformButton::buttonName);
}

void ReflectAxisButton(TypeBuilder<VirtualAxisButton>& t) {
  t.Field("axisName", &VirtualAxisButton::axisName).Field("value", &VirtualAxisButton::value);
}

void ReflectTouchStick(TypeBuilder<TouchStick>& t) { t.Field("sticky", &TouchStick::sticky); }

void ReflectButton(TypeBuilder<VirtualButton>& t) {
  t.Field("buttonName", &VirtualButton::buttonName);
}

}  // namespace

void RegisterVirtualInputTypes(Registry& r) {
  // One name stands for the whole set, so a second call adds nothing.
  if (r.Has("VirtualJoystick")) return;
  r.Component<VirtualJoystick>("VirtualJoystick", &ReflectJoystick);
  // Registered after VirtualJoystick, which is named as its base; ReflectTouchStick adds only the
  // sticky field.
  r.Component<TouchStick, VirtualJoystick>("TouchStick", &ReflectTouchStick);
  r.Component<VirtualButton>("VirtualButton", &ReflectButton);
  r.Component<TouchPad>("TouchPad", &ReflectTouchPad);
  r.Component<PlatformButton>("PlatformButton", &ReflectPlatformButton);
  r.Component<VirtualAxisButton>("VirtualAxisButton", &ReflectAxisButton);
}

}  // namespace engine

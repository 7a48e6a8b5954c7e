#pragma once
// The virtual-joystick package: on-screen sticks and buttons publish axes and
// buttons under names ("Horizontal", "Mouse X", "Fire1", ...) and game code reads
// them by name. A name no on-screen control has registered reads the platform's
// own input axis; buttons always include the platform's own button of that name.
// Button edges (down/up) hold for the frame in which they happened (a press fed
// between frames shows in the next frame) and end with it. Everything resets when
// a scene unloads.
// The touch-controls package's movable stick (TouchStick) lives here too: it is
// the same stick with a sticky mode.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class Registry;
class RectTransform;

struct VirtualInput {
  // Registers an axis source under `name` for `owner` (value 0). Several sources
  // may share a name; the axis reads the first non-zero one.
  static void RegisterAxis(const std::string& name, const void* owner);
  static void UnregisterAxis(const std::string& name, const void* owner);
  // Sets the owner's value (registering it if needed); owner null = code's own source.
  static void SetAxis(const std::string& name, float value, const void* owner = nullptr);
  static void SetButtonDown(const std::string& name);
  static void SetButtonUp(const std::string& name);

  static bool AxisRegistered(const std::string& name);
  static float GetAxis(const std::string& name);
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);
  // Drops every source and button state (scene unload does this).
  static void Reset();
};

// An on-screen stick: the element catches the pointer, the drag from the stick's
// centre (the element's pivot, screen pixels) clamped to movementRange gives the
// two axes as offset / range (each in [-1, 1]); the knob follows the finger inside
// the range. Releasing (or disabling) returns the knob and the axes to zero. An
// empty axis name leaves that axis out.
class VirtualJoystick : public Component,
                        public IPointerDownHandler,
                        public IInitializePotentialDragHandler,
                        public IDragHandler,
                        public IPointerUpHandler {
 public:
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  float movementRange = 100;   // UI units of the element (scaled with it)
  Ref<RectTransform> knob;     // optional: moved to show the offset
  float pressedKnobScale = 1;  // the knob's scale while a finger holds the stick

  Vector2 value() const { return value_; }
  bool held() const { return pointer_ != kNone; }

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 protected:
  // True when the stick's base is dragged along by a finger beyond the range.
  virtual bool FollowsFinger() const { return false; }

 private:
  static constexpr int kNone = -1000;
  float Range() const;
  void Follow(Vector2 pointer);
  void Publish(Vector2 v);
  void Release();
  int pointer_ = kNone;
  Vector3 home_;    // base position when the press came down
  Vector3 centre_;  // current base position (moves in sticky mode)
  Vector2 value_;
  std::string registeredH_, registeredV_;
};

// The touch-controls package's movable stick. sticky false (fixed): the base stays
// where it is and the knob stops at the rim. sticky true: a finger that goes past
// the rim drags the base along (the finger stays on the rim, so the stick keeps
// full deflection in the finger's direction); on release the base returns to where
// it was when the finger came down.
class TouchStick : public VirtualJoystick {
 public:
  bool sticky = false;

 protected:
  bool FollowsFinger() const override { return sticky; }
};

// An on-screen button: pointer down on it presses buttonName, the pointer's
// release lets go. A switched-off button gets no pointer events and lets go of a
// press it held.
class VirtualButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  std::string buttonName = "Fire1";

  bool held() const { return held_; }
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  bool held_ = false;
};

// An on-screen button that holds a named axis at `value` while a finger is on it
// and at 0 otherwise, for code that reads a control as an axis (a D-pad
// direction read at -1, a trigger). While the button is enabled the axis is its
// own: as with the sticks, the platform's axis of that name is not read.
class VirtualAxisButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  std::string axisName = "Vertical";
  float value = 1;

  bool held() const { return pointer_ != kNone; }

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  static constexpr int kNone = -1000;
  int pointer_ = kNone;
  std::string registered_;
};

// A look pad: a finger dragged on the element turns the view. Each frame the
// finger's move since the last frame is published on the two axes as
// unitsPerScreenHeight x (pixels moved / screen height), so the same sweep across
// the screen gives the same axis total at every screen size; the axes are zero in
// a frame the finger does not move. One finger drives the pad.
class TouchPad : public Component,
                 public IPointerDownHandler,
                 public IInitializePotentialDragHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
 public:
  std::string horizontalAxisName = "Mouse X";
  std::string verticalAxisName = "Mouse Y";
  float unitsPerScreenHeight = 60;

  bool held() const { return pointer_ != kNone; }
  // The axes published this frame.
  Vector2 value() const { return value_; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  static constexpr int kNone = -1000;
  void Publish(Vector2 v);
  int pointer_ = kNone;
  Vector2 last_;
  Vector2 value_;
  std::string registeredH_, registeredV_;
};

// An on-screen button for code that reads the platform's own buttons rather than
// the package's: while a finger holds it, the platform button buttonName is held
// (through the input feed, so it shows from the next frame, like a key would).
class PlatformButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  std::string buttonName = "Jump";

  bool held() const { return held_; }
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  void Hold(bool on);
  bool held_ = false;
};

void RegisterVirtualInputTypes(Registry& r);

}  // namespace engine

#pragma once
// One rectangular on-screen touch zone, owned by a host component and polled once a
// frame. Depending on the query the host calls it is a press button, a release
// button, a virtual joystick (unit direction) or a drag pad (per-frame delta). Zone
// rectangles and the knob are GUI coordinates (top-left origin); touches arrive in
// screen pixels (bottom-left origin) and are flipped with the current screen height.
#include "platform/Math.h"
#include "platform/media/Assets.h"

namespace engine {
class Registry;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace ironvale {

// Anchor of a zone on the screen.
enum class TouchPosition {
  Top = 0,
  Middle = 1,
  Bottom = 2,
  TopLeft = 3,
  TopRight = 4,
  MiddleLeft = 5,
  MiddleRight = 6,
  BottomLeft = 7,
  BottomRight = 8,
};

class TouchScreenVal1 {
 public:
  TouchPosition Position = TouchPosition::Middle;
  engine::Rect ButtonArea;  // offset from the anchor, and size
  engine::Rect AreaTouch;   // absolute zone in GUI coordinates; every hit test uses it

 private:
  engine::Vector2 controllerPositionTemp;  // reference point of the current gesture
  engine::Vector2 controllerPositionNext;  // latest finger position (GUI)

 public:
  engine::Texture2D ImgBG;      // stretched over the zone; may be empty
  engine::Texture2D ImgButton;  // the knob; may be empty
  bool IsPressed = false;       // pressed look: the knob is drawn larger

 private:
  engine::Vector2 buttonPosition;         // knob centre (GUI)
  engine::Vector2 buttonPositionInitial;  // resting knob centre: the zone's centre

 public:
  TouchScreenVal1();
  TouchScreenVal1(engine::Rect area, TouchPosition position);

  // Places AreaTouch from Position and ButtonArea on the current screen.
  void Initial();
  // Clears the pressed look for any lifted touch, then places the zone again.
  void Update();

  // True while a finger inside the zone has just come down or rests there.
  bool OnTouchPress();
  // True in the frame a finger lifts (or is cancelled) inside the zone.
  bool OnTouchRelease();
  // Unit direction (up positive) from the gesture's reference point, or zero.
  // fixdrag: the reference point halves its distance to the finger every frame.
  engine::Vector2 OnTouchDirection(bool fixdrag);
  // Drag delta in GUI pixels (down positive), not normalised.
  engine::Vector2 OnDragDirection(bool fixdrag);
  // Immediate-mode GUI: background over the zone, knob at the knob position.
  void Draw();

  engine::Vector2 GetButtonPosition() const { return buttonPosition; }
  engine::Vector2 GetButtonPositionInitial() const { return buttonPositionInitial; }
  engine::Vector2 GetControllerPositionTemp() const { return controllerPositionTemp; }
  engine::Vector2 GetControllerPositionNext() const { return controllerPositionNext; }

  static void Reflect(engine::TypeBuilder<TouchScreenVal1>& t);

 private:
  // Screen-pixel touch position inside AreaTouch, all four borders inclusive.
  bool Inside(engine::Vector2 screenPos, int screenHeight) const;
  // Shared gesture step of both direction queries; returns the touch's delta from
  // the reference point (zero for a touch that just began).
  engine::Vector2 Track(engine::Vector2 gui, bool began, bool fixdrag);
  bool ButtonQuery(bool (*counts)(engine::TouchPhase));
  template <class OnMove>
  void FollowTouches(bool fixdrag, OnMove moved);
};

void RegisterTouchScreenVal1(engine::Registry& r);

}  // namespace ironvale

#include "controls/TouchScreenVal1.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/gui/GUI.h"

namespace ironvale {

using engine::Input;
using engine::Rect;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// Screen size in pixels; a zone built while no engine runs (a tool reading a scene
// record) sees a 0 x 0 screen instead of failing.
int ScreenWidth() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? e->screenWidth() : 0;
}
int ScreenHeight() {
  engine::Engine* e = engine::Engine::CurrentOrNull();
  return e ? e->screenHeight() : 0;
}
int TouchCount() { return engine::Engine::CurrentOrNull() ? Input::touchCount() : 0; }

Vector2 ToGui(Vector2 screen, int h) { return {screen.x, static_cast<float>(h) - screen.y}; }

bool Lifted(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

TouchScreenVal1::TouchScreenVal1() { Initial(); }

TouchScreenVal1::TouchScreenVal1(Rect area, TouchPosition position)
    : Position(position), ButtonArea(area) {
  Initial();
}

void TouchScreenVal1::Initial() {
  const int W = ScreenWidth();
  const int H = ScreenHeight();
  // Integer halves: an odd screen size drops the half pixel.
  const float halfW = static_cast<float>(W / 2);
  const float halfH = static_cast<float>(H / 2);
  const float fW = static_cast<float>(W), fH = static_cast<float>(H);
  const float x = ButtonArea.x, y = ButtonArea.y, w = ButtonArea.width, h = ButtonArea.height;
  switch (Position) {
    case TouchPosition::Top:
      AreaTouch = Rect(x + halfW - w * 0.5f, y, w, h);
      break;
    case TouchPosition::Middle:
      AreaTouch = Rect(x + (halfW - w * 0.5f), y + (halfH - h * 0.5f), w, h);
      break;
    case TouchPosition::Bottom:
      AreaTouch = Rect(x + halfW - w * 0.5f, (fH - h) + y, w, h);
      break;
    case TouchPosition::TopLeft:
      AreaTouch = Rect(x, y, w, h);
      break;
    case TouchPosition::TopRight:
      AreaTouch = Rect((fW - w) + x, y, w, h);
      break;
    case TouchPosition::MiddleLeft:
      AreaTouch = Rect(x, y + halfH - h * 0.5f, w, h);
      break;
    case TouchPosition::MiddleRight:
      AreaTouch = Rect((fW - w) + x, y + halfH - h * 0.5f, w, h);
      break;
    case TouchPosition::BottomLeft:
      AreaTouch = Rect(x, (fH - h) + y, w, h);
      break;
    case TouchPosition::BottomRight:
      AreaTouch = Rect((fW - w) + x, (fH - h) + y, w, h);
      break;
    default:
      break;  // an unknown anchor keeps the zone where it is
  }
  // The resting knob sits at the zone's centre, using the area's own size.
  buttonPositionInitial = Vector2(AreaTouch.x + w * 0.5f, AreaTouch.y + h * 0.5f);
}

void TouchScreenVal1::Update() {
  for (int i = 0; i < TouchCount(); ++i)
    if (Lifted(Input::GetTouch(i).phase)) IsPressed = false;
  Initial();
}

bool TouchScreenVal1::Inside(Vector2 screenPos, int screenHeight) const {
  const Vector2 g = ToGui(screenPos, screenHeight);
  return AreaTouch.xMin() <= g.x && g.x <= AreaTouch.xMax() && AreaTouch.yMin() <= g.y &&
         g.y <= AreaTouch.yMax();
}

// The two button queries differ only in the phases that count: a counting touch
// inside the zone presses the knob and answers true; any other touch, wherever it
// is, clears the pressed look.
bool TouchScreenVal1::ButtonQuery(bool (*counts)(engine::TouchPhase)) {
  buttonPosition = buttonPositionInitial;
  bool result = false;
  const int H = ScreenHeight();
  for (int i = 0; i < TouchCount(); ++i) {
    const Touch t = Input::GetTouch(i);
    if (counts(t.phase)) {
      if (Inside(t.position, H)) {
        IsPressed = true;
        result = true;
      }
    } else {
      IsPressed = false;
    }
  }
  return result;
}

bool TouchScreenVal1::OnTouchPress() {
  return ButtonQuery(
      [](TouchPhase p) { return p == TouchPhase::Began || p == TouchPhase::Stationary; });
}

bool TouchScreenVal1::OnTouchRelease() { return ButtonQuery(&Lifted); }

Vector2 TouchScreenVal1::Track(Vector2 q, bool began, bool fixdrag) {
  controllerPositionNext = q;
  Vector2 d;
  if (began) {
    controllerPositionTemp = q;
  } else {
    d = q - controllerPositionTemp;
    if (fixdrag)
      controllerPositionTemp = Vector2::Lerp(controllerPositionTemp, controllerPositionNext, 0.5f);
  }
  buttonPosition = controllerPositionNext;
  IsPressed = true;
  return d;
}

// Both direction queries follow every touch inside the zone; `moved` gets the
// delta of each one that did not just begin.
template <class OnMove>
void TouchScreenVal1::FollowTouches(bool fixdrag, OnMove moved) {
  buttonPosition = buttonPositionInitial;
  const int H = ScreenHeight();
  for (int i = 0; i < TouchCount(); ++i) {
    const Touch t = Input::GetTouch(i);
    if (!Inside(t.position, H)) continue;
    const bool began = t.phase == TouchPhase::Began;
    const Vector2 d = Track(ToGui(t.position, H), began, fixdrag);
    if (!began) moved(d);
  }
}

Vector2 TouchScreenVal1::OnTouchDirection(bool fixdrag) {
  Vector2 dir;
  FollowTouches(fixdrag, [&](Vector2 d) {
    dir.x += d.x;
    dir.y -= d.y;  // GUI y grows downward; up on the screen is positive
  });
  return dir.normalized();
}

Vector2 TouchScreenVal1::OnDragDirection(bool fixdrag) {
  Vector2 result;
  // The last moving touch inside the zone wins.
  FollowTouches(fixdrag, [&](Vector2 d) { result = d; });
  return result;
}

void TouchScreenVal1::Draw() {
  Update();
  if (!ImgBG.empty()) engine::GUI::DrawTexture(AreaTouch, ImgBG);
  if (!ImgButton.empty()) {
    float s = AreaTouch.width * 0.5f;
    if (IsPressed) s *= 1.5f;
    engine::GUI::DrawTexture(Rect(buttonPosition.x - s * 0.5f, buttonPosition.y - s * 0.5f, s, s),
                             ImgButton);
  }
}

void TouchScreenVal1::Reflect(engine::TypeBuilder<TouchScreenVal1>& t) {
  using T = TouchScreenVal1;
  t.Field("Position", &T::Position)
      .Field("ButtonArea", &T::ButtonArea)
      .Field("AreaTouch", &T::AreaTouch)
      .Field("controllerPositionTemp", &T::controllerPositionTemp, engine::kCodeSet)
      .Field("controllerPositionNext", &T::controllerPositionNext, engine::kCodeSet)
      .Field("ImgBG", &T::ImgBG)
      .Field("ImgButton", &T::ImgButton)
      .Field("IsPressed", &T::IsPressed, engine::kCodeSet)
      .Field("buttonPosition", &T::buttonPosition, engine::kCodeSet)
      .Field("buttonPositionInitial", &T::buttonPositionInitial, engine::kCodeSet);
}

void RegisterTouchScreenVal1(engine::Registry& r) {
  r.Enum<TouchPosition>("TouchPosition", {{"Top", TouchPosition::Top},
                                          {"Middle", TouchPosition::Middle},
                                          {"Bottom", TouchPosition::Bottom},
                                          {"TopLeft", TouchPosition::TopLeft},
                                          {"TopRight", TouchPosition::TopRight},
                                          {"MiddleLeft", TouchPosition::MiddleLeft},
                                          {"MiddleRight", TouchPosition::MiddleRight},
                                          {"BottomLeft", TouchPosition::BottomLeft},
                                          {"BottomRight", TouchPosition::BottomRight}});
  r.Record<TouchScreenVal1>("TouchScreenVal1", &TouchScreenVal1::Reflect);
}

}  // namespace ironvale

#pragma once
// The display-free half of the window's input: window pixels to engine screen
// pixels and the mouse as touch 0.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace engine::backend {

// A window pixel (origin top-left, y down) as an engine screen pixel (origin
// bottom-left, y up): (x, H - y). A click at window (x, 10) on a 720-high window is
// at screen (x, 710), and the GUI sees it at (x, H - 710) = (x, 10) again.
Vector2 WindowToScreen(Vector2 window, int windowHeight);

// The mouse as touch 0 when there is no touch screen: button down → Began, held and
// moving → Moved, held still → Stationary, up → Ended. Events arrive between
// frames; Next() gives the phase for the coming frame (none when no touch), so a
// click shorter than a frame is still Began in one frame and Ended in the next.
class MouseTouch {
 public:
  void Down(Vector2 screen);
  void Move(Vector2 screen);
  void Up(Vector2 screen);
  std::optional<TouchPhase> Next();
  Vector2 position() const { return pos_; }

 private:
  Vector2 pos_;
  bool held_ = false;  // down as of the last frame
  bool downPending_ = false;
  bool upPending_ = false;
  bool moved_ = false;
};

// Mouse events into the input feed, as the window does it. On the desktop the
// mouse is the mouse (the UI pointer, Input.GetMouseButton). A game that reads
// touches (the phone build, --platform android) gets button 0 as touch 0 instead,
// and not also as a mouse button, so the UI sees one pointer and a click lands
// once. Once a real touch screen has been used, the mouse is only the mouse.
class MouseFeeder {
 public:
  bool touchGame = false;
  bool fingersSeen = false;
  // Told each button and touch change as it goes into the feed (a recording listens).
  std::function<void(int button, bool down, Vector2 screen)> onButton;
  std::function<void(int id, TouchPhase phase, Vector2 screen)> onTouch;
  void Button(InputFeed& feed, int button, bool down, Vector2 screen);
  void Motion(InputFeed& feed, Vector2 screen);
  // After the frame's events: touch 0's phase for the coming frame.
  void EndEvents(InputFeed& feed);

 private:
  MouseTouch touch_;
};

}  // namespace engine::backend

/*
 * Turns mouse events into feed input. MouseFeeder sends button 0 either to the mouse state or to
 * MouseTouch, which stores events as flags until EndEvents asks for one phase per frame.
 */
#include "platform/backend/InputMapping.h"

namespace engine::backend {

Vector2 WindowToScreen(Vector2 window, int windowHeight) {
  return {window.x, static_cast<float>(windowHeight) - window.y};
}

void MouseTouch::Down(Vector2 screen) {
  pos_ = screen;
  downPending_ = true;
  upPending_ = false;
}

void MouseTouch::Move(Vector2 screen) {
  if (!(screen == pos_)) moved_ = true;
  pos_ = screen;
}

void MouseTouch::Up(Vector2 screen) {
  pos_ = screen;
  // A release without a press is dropped, so Ended cannot come without a Began.
  if (held_ || downPending_) upPending_ = true;
}

std::optional<TouchPhase> MouseTouch::Next() {
  // Consumed even with no touch down, so hovering before an earlier frame's end does not make a
  // later still touch look moved.
  const bool moved = moved_;
  moved_ = false;
  if (downPending_) {
    downPending_ = false;
    held_ = true;
    return TouchPhase::Began;  // an up that came with it ends the touch next frame
  }
  if (!held_) return std::nullopt;
  if (upPending_) {
    upPending_ = false;
    held_ = false;
    return TouchPhase::Ended;
  }
  return moved ? TouchPhase::Moved : TouchPhase::Stationary;
}

void MouseFeeder::Button(InputFeed& feed, int button, bool down, Vector2 screen) {
  feed.SetMousePosition(screen);
  if (touchGame && !fingersSeen && button == 0) {
    down ? touch_.Down(screen) : touch_.Up(screen);
    return;
  }
  if (onButton) onButton(button, down, screen);
  feed.SetMouseButton(button, down);
}

void MouseFeeder::Motion(InputFeed& feed, Vector2 screen) {
  feed.SetMousePosition(screen);
  touch_.Move(screen);
}

void MouseFeeder::EndEvents(InputFeed& feed) {
  if (std::optional<TouchPhase> phase = touch_.Next()) {
    // The listener and the feed get the same phase, since Next changes state and can be asked just
    // once per frame.
    if (onTouch) onTouch(0, *phase, touch_.position());
    feed.SetTouch(0, *phase, touch_.position());
  }
}

}  // namespace engine::backend

#pragma once
// Frame-time and frame-rate readout in the bottom-left corner, drawn small with
// the immediate GUI on a dim box. That corner is free on every screen: the pause
// button, score and timer take the top of a level, ads the top corners and the
// bottom centre of the menus, and the move stick starts well above it. The frame time is smoothed
// (an exponential moving average of the game-time frame time, factor 0.1); because it starts at 0,
// the first frames read too short a time and too high a rate.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace ironvale {

struct DressingReflect;

class fpsDisplay : public engine::Component {
 public:
  void Update() override;
  void OnGUI() override;

  float smoothedDeltaTime() const { return deltaTime; }

  // The readout for a smoothed frame time: "16.7 ms (60 fps)" — milliseconds to
  // one decimal place, frames a second to the nearest whole number (halves round
  // away from zero). Before any game time has passed (a time of 0) the rate reads
  // "--" rather than an infinite number.
  static std::string Readout(float deltaTime);
  // Font size for a screen: 16 units of the game's 1280 x 720 canvases (matched
  // halfway between width and height, as they are), at least 10 pixels.
  static int FontSize(int screenWidth, int screenHeight);
  // Where the label goes (GUI pixels, origin top-left): a margin of 6 canvas units
  // from the left and bottom edges, as tall as 1.5 lines and wide enough for the
  // longest readout.
  static engine::Rect LabelRect(int screenWidth, int screenHeight);

 private:
  friend struct DressingReflect;
  float deltaTime = 0.0f;  // smoothed frame time, seconds
};

}  // namespace ironvale

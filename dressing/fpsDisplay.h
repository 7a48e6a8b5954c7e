#pragma once
// Frame-time and frame-rate readout in the top-left corner, drawn with the
// immediate GUI. The frame time is smoothed (an exponential moving average of the
// game-time frame time, factor 0.1); because it starts at 0, the first frames read
// too short a time and too high a rate.
#include <string>

#include "platform/Component.h"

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
  // Font size and label height for a screen height: a tenth of the height and a
  // fiftieth of it, both truncated.
  static int FontSize(int screenHeight) { return (screenHeight * 2) / 20; }
  static int LabelHeight(int screenHeight) { return (screenHeight * 2) / 100; }

 private:
  friend struct DressingReflect;
  float deltaTime = 0.0f;  // smoothed frame time, seconds
};

}  // namespace ironvale

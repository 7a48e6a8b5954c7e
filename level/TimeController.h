#pragma once
// The level countdown: the limit comes from a per-slot table (slot = level index
// mod 10), counts down in game time, shows minutes and seconds, raises attack
// mode ten seconds in, and at time-up shows the banner and asks the play
// controller for the failure dialog.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace engine {
class Text;
}

namespace ironvale {

class TimeController : public engine::Component {
 public:
  engine::Ref<engine::Text> timecounterText;
  // Its parent object is the time-up banner.
  engine::Ref<engine::Text> TimeUptext;
  // Whole seconds per level slot 0-9.
  std::vector<int> timeToCompleteLevels;
  float timeToCompleteLevel = 0.0f;  // set by code: remaining seconds
  static bool isTimeOver;
  static bool isGamePaused;
  static bool isAttackMode;
  int remainder = 0;  // set by code: the level slot

  void Start() override;
  void Update() override;

  void starton_failtime();
  engine::Routine Delay(float t);

  // The label text for x remaining seconds: "0" + minutes + ":" + two-digit seconds.
  static std::string FormatTime(float x);

 private:
  bool configured_ = false;
};

}  // namespace ironvale

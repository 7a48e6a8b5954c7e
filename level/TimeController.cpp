#include "level/TimeController.h"

#include <cmath>
#include <string>

#include "level/GameManager1.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"

namespace ironvale {

bool TimeController::isTimeOver = false;
bool TimeController::isGamePaused = false;
bool TimeController::isAttackMode = false;

void TimeController::Start() {
  remainder = GlobalScripts::CurrLevelIndex % 10;
  isAttackMode = false;
  configured_ = remainder >= 0 && remainder < static_cast<int>(timeToCompleteLevels.size());
  if (!configured_) {
    // A misconfigured scene: say so once and leave the clock alone.
    engine::Debug::LogError(name() + ": TimeController has no time limit for level slot " +
                            std::to_string(remainder) + " (the table holds " +
                            std::to_string(timeToCompleteLevels.size()) + " entries)");
  } else {
    timeToCompleteLevel = static_cast<float>(timeToCompleteLevels[remainder]);
  }
  isTimeOver = false;
  isGamePaused = false;
}

std::string TimeController::FormatTime(float x) {
  // Seconds keep the sign of x (as the remainder of a truncated division does);
  // minutes are the magnitude. The leading "0" is always written.
  const long long seconds = static_cast<long long>(std::trunc(x)) % 60;
  const long long minutes = static_cast<long long>(std::trunc(std::fabs(x / 60.0f)));
  std::string s = "0" + std::to_string(minutes) + ":";
  if (seconds < 10) s += "0";
  return s + std::to_string(seconds);
}

void TimeController::Update() {
  if (!configured_) return;
  const float x = timeToCompleteLevel;
  // Scaled frame time: the countdown stands still while the game is frozen.
  if (x >= 0 && !isGamePaused) timeToCompleteLevel = x - engine::Time::deltaTime();
  if (timeToCompleteLevel <= static_cast<float>(timeToCompleteLevels[remainder]) - 10.0f)
    isAttackMode = true;
  if (timeToCompleteLevel < 0 && !isTimeOver) {
    if (engine::Transform* banner = TimeUptext->transform()->parent())
      banner->gameObject()->SetActive(true);
    TimeUptext->text = "Time's Up You Are Late ";
    // The level is over by time-up: it shows the failure dialog, which leaves the key
    // alone (deaths and empty magazines go there too), so the clock clears it here.
    engine::PlayerPrefs::SetInt(keys::InventoryStoredToLoad, 0);
    if (GameManager1::instance)
      GameManager1::instance->OnFailAfter(0);  // the failure dialog opens on the next update
    else
      engine::Debug::LogError(name() + ": TimeController found no play controller at time-up");
    isTimeOver = true;
  }
  timecounterText->text = FormatTime(x);
}

void TimeController::starton_failtime() {
  isAttackMode = false;
  timeToCompleteLevel = 10;
  isTimeOver = false;
  isGamePaused = false;
}

engine::Routine TimeController::Delay(float t) {
  co_await engine::WaitForSeconds(t);
  GameManager1::instance->OnFail();
}

}  // namespace ironvale

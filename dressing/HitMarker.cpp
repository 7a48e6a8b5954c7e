#include "dressing/HitMarker.h"

#include "level/MyGameManage.h"
#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/ui/Graphic.h"

namespace ironvale {

void HitMarker::Awake() {
  Scored();  // takes the scores as they are now
  Show(false);
}

void HitMarker::Show(bool on) {
  shown_ = on;
  for (engine::Graphic* g : gameObject()->GetComponentsInChildren<engine::Graphic>(true))
    g->SetEnabled(on);
}

// Whether the score keepers counted something since the last look. A keeper that
// appeared (a new scene, a new level) is taken as it is.
bool HitMarker::Scored() {
  bool scored = false;
  const MyGameManage* manage = MyGameManage::ins.get();
  if (manage != manage_) {
    manage_ = manage;
    points_ = manage ? manage->points : 0;
  } else if (manage) {
    scored |= manage->points > points_;
    points_ = manage->points;
  }
  const ObjectiveHandler* tracker = ObjectiveHandler::instance.get();
  if (tracker != tracker_) {
    tracker_ = tracker;
    enemies_ = tracker ? tracker->Enemies : 0;
  } else if (tracker) {
    // A new objective raises the count; only a fall is a kill.
    scored |= tracker->Enemies < enemies_;
    enemies_ = tracker->Enemies;
  }
  return scored;
}

void HitMarker::LateUpdate() {
  if (Scored()) {
    remaining = duration;
  } else if (remaining > 0) {
    remaining -= engine::Time::unscaledDeltaTime();
  }
  const bool on = remaining > 0;
  if (on != shown_) Show(on);
}

}  // namespace ironvale

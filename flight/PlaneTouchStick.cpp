/*
 * Switches its own object off on waking unless the platform is mobile.
 */
#include "flight/PlaneTouchStick.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace ironvale {

void PlaneTouchStick::Awake() {
  if (!engine::Application::isMobilePlatform()) gameObject()->SetActive(false);
}

}  // namespace ironvale

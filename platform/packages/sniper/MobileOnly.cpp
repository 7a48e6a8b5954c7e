/*
 * Checks the platform once, on waking; nothing here switches the object back on.
 */
#include "platform/packages/sniper/MobileOnly.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace engine::sniper {

void MobileOnly::Awake() {
  if (!Application::isMobilePlatform()) gameObject()->SetActive(false);
}

}  // namespace engine::sniper

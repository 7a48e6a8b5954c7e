#include "menus/MoreGames.h"

#include <stdexcept>

#include "monetization/OrvellaAds.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"

namespace ironvale {

void MoreGames::Start() {
  MoreAppsButton = engine::Ref<engine::Button>(GetComponent<engine::Button>());
  if (!MoreAppsButton) throw std::runtime_error("no Button on this object to wire");
  const engine::Ref<OrvellaAds> found = OrvellaAds::Instance();
  MoreAppsButton->AddListener([found] {
    // The facade found at start. MoreApps reads nothing of its facade, so once
    // that one is gone (replaced later in the scene) the current one opens the
    // same page; with no facade at all the click costs one error line.
    (found ? found : OrvellaAds::Instance())->MoreApps();
  });
}

}  // namespace ironvale

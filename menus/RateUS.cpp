#include "menus/RateUS.h"

#include <stdexcept>

#include "monetization/OrvellaAds.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"

namespace ironvale {

void RateUS::Start() {
  RateUSButton = engine::Ref<engine::Button>(GetComponent<engine::Button>());
  if (!RateUSButton) throw std::runtime_error("no Button on this object to wire");
  const engine::Ref<OrvellaAds> found = OrvellaAds::Instance();
  RateUSButton->AddListener([found] {
    // The facade found at start. RateUs reads nothing of its facade, so once
    // that one is gone (replaced later in the scene) the current one opens the
    // same page; with no facade at all the click costs one error line.
    (found ? found : OrvellaAds::Instance())->RateUs();
  });
}

}  // namespace ironvale

#pragma once
// A self-wiring "More games" button: when it starts it takes the Button on its own
// object and adds a click listener that opens the publisher's app list through the
// ads facade found at that moment. No sound, no analytics.
//
// Scene wiring: put it on an object that carries a Button (nothing to bind; the
// listener is added in code), in a scene that holds an OrvellaAds.
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {
class Button;
}

namespace ironvale {

class MoreGames : public engine::Component {
 public:
  engine::Ref<engine::Button> MoreAppsButton;  // set by code: the Button on this object

  void Start() override;
};

}  // namespace ironvale

#pragma once
// Applies the weather chosen on the mode selection screen when the level scene
// starts: clamps the stored "Enviroment" to 0-3 and shows the matching space
// backdrop "SpaceScene1" ... "SpaceScene4" on the switcher of the same object.
#include "platform/Component.h"

namespace ironvale {

class ChangeEnviroment : public engine::Component {
 public:
  void Start() override;
};

}  // namespace ironvale

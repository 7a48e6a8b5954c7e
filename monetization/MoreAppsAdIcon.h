#pragma once
// An icon ad with a placement of its own (the publisher's other games).
#include "platform/Component.h"

namespace ironvale {

class MoreAppsAdIcon : public engine::Component {
 public:
  int sceneIndex = 0;  // the placement

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ironvale

#pragma once
// A UI panel into which the SDK places a native ad while the panel shows.
#include "platform/Component.h"

namespace ironvale {

class OrvellaNativeAd : public engine::Component {
 public:
  int sceneIndex = 0;  // set in the scenes, not read: the facade uses the scene's own placement

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ironvale

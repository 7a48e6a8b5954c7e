#pragma once
// A UI object over which the SDK places an icon ad while the object shows. Panels
// that cover it hide the icon and show it again when they close.
#include "platform/Component.h"

namespace ironvale {

class OrvellaIconAd : public engine::Component {
 public:
  int sceneIndex = 0;  // set in the scenes, not read: the facade uses the scene's own placement

  void OnEnable() override;
  void OnDisable() override;

  // Both only when the scene has a facade.
  void ShowIcon();
  void HideIcon();
};

}  // namespace ironvale

#pragma once
// Rolls a camera with the mouse scroll wheel, kept within 45 degrees either way.
#include "platform/Component.h"

namespace ironvale {

class CamLook : public engine::Component {
 public:
  float rotationZ = 0;  // current roll, degrees, within [-45, 45]
  float sensitivityZ = 5;

  void Start() override;
  void Update() override;
  void CameraRotate();
};

}  // namespace ironvale

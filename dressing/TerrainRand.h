#pragma once
// Settings for scattering copies of a template over a terrain with random turns.
// Nothing reads them and the component does nothing at run time.
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace ironvale {

class TerrainRand : public engine::Component {
 public:
  engine::Ref<engine::GameObject> prefab;  // the template to scatter
  int count = 1000;
  float randomRotationX = 0.0f;
  float randomRotationY = 0.0f;
  float randomRotationZ = 0.0f;
};

}  // namespace ironvale

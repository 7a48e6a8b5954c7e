#pragma once
// Fades an object out before it is removed: over the last `fadeTime` seconds of
// its `lifetime` (game seconds from when it appeared, matching the removal its
// spawner or SU_Explosion schedules) the alpha of every renderer's colour under
// it falls to 0. It removes nothing itself.
#include <vector>

#include "platform/Component.h"

namespace engine {
class MeshRenderer;
}

namespace ironvale {

class FadeOut : public engine::Component {
 public:
  float lifetime = 10.0f;
  float fadeTime = 2.0f;

  // Set by code: game seconds since the object appeared.
  float age = 0.0f;

  void Start() override;
  void Update() override;

  // The share of the colours' own alpha shown now, 1 until the fade begins.
  float opacity() const;

 private:
  void Apply();
  std::vector<engine::MeshRenderer*> renderers_;
  std::vector<float> alphas_;
};

}  // namespace ironvale

#pragma once
// Engine module of the recorded media: restores the render settings to their
// defaults for each scene, and starts each engine's volume table at full volume.
#include "platform/Engine.h"

namespace engine {

class MediaModule : public EngineModule {
 public:
  void OnInstalled(Engine&) override;
  void OnSceneUnloading() override;
};

}  // namespace engine

#include "platform/media/MediaModule.h"

#include "platform/media/AudioMix.h"
#include "platform/media/RenderSettings.h"

namespace engine {

// A new engine starts at full volume; the mix then holds across scenes.
void MediaModule::OnInstalled(Engine&) {
  RenderSettings::Reset();
  AudioMix::Reset();
}
void MediaModule::OnSceneUnloading() { RenderSettings::Reset(); }

}  // namespace engine

#include "platform/media/MediaModule.h"

#include "platform/media/RenderSettings.h"

namespace engine {

void MediaModule::OnInstalled(Engine&) { RenderSettings::Reset(); }
void MediaModule::OnSceneUnloading() { RenderSettings::Reset(); }

}  // namespace engine

/*
 * Puts the shared static sky, fog and light values back to the header's initialisers, so a default
 * changed there must change here too.
 */
#include "platform/media/RenderSettings.h"

namespace engine {

void RenderSettings::Reset() {
  skybox.clear();
  skyColor = {0.19f, 0.30f, 0.47f, 1.0f};
  backdrop.clear();
  backdropColor = {0.0f, 0.0f, 0.0f, 1.0f};
  backdropHorizon = {0.0f, 0.0f, 0.0f, 0.0f};
  ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
  fog = false;
  fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
  fogDensity = 0.01f;
  cloudCover = 0.0f;
  starDensity = 0.0f;
}

}  // namespace engine

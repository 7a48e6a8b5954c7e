/*
 * Applies one of a list of sky backdrops by writing it into the shared RenderSettings, and
 * registers the component and its record for reflection. Start and SwitchTo both end in
 * SwitchToIndex, the one place that writes render state. Sky colours, clouds and stars are written
 * on each successful switch, while ambient light, fog and sun follow only when the backdrop brings
 * its own lighting.
 */
#include "platform/packages/SpaceBackdrop.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "platform/media/Light.h"
#include "platform/media/RenderSettings.h"

namespace engine {

std::vector<SpaceBackdrop> SkyboxSwitcher::DefaultBackdrops() {
  return {{"SpaceScene1", {0.05f, 0.07f, 0.20f, 1.0f}},   // deep blue
          {"SpaceScene2", {0.22f, 0.07f, 0.28f, 1.0f}},   // violet nebula
          {"SpaceScene3", {0.30f, 0.11f, 0.05f, 1.0f}},   // red dust
          {"SpaceScene4", {0.03f, 0.19f, 0.17f, 1.0f}}};  // green haze
}

void SkyboxSwitcher::Start() {
  // An index outside the list, such as -1, starts without a backdrop and without the error line
  // SwitchToIndex would log.
  if (firstSkybox >= 0 && firstSkybox < static_cast<int>(backdrops.size()))
    SwitchToIndex(firstSkybox);
}

void SkyboxSwitcher::SwitchTo(std::string backdropName) {
  // Names are compared exactly and the first match wins, so a later duplicate can be reached only
  // by index.
  for (size_t i = 0; i < backdrops.size(); ++i)
    if (backdrops[i].name == backdropName) {
      SwitchToIndex(static_cast<int>(i));
      return;
    }
  Debug::LogError(name() + ": SkyboxSwitcher has no backdrop named \"" + backdropName + "\"");
}

void SkyboxSwitcher::SwitchToIndex(int index) {
  if (index < 0 || index >= static_cast<int>(backdrops.size())) {
    Debug::LogError(name() + ": SkyboxSwitcher has no backdrop " + std::to_string(index) + " (" +
                    std::to_string(backdrops.size()) + " known)");
    return;
  }
  const SpaceBackdrop& b = backdrops[static_cast<size_t>(index)];
  RenderSettings::backdrop = b.name;
  RenderSettings::backdropColor = b.color;
  RenderSettings::backdropHorizon = b.horizon;
  // Limited to 0..1 here, so a backdrop with clouds = 1.4 is stored as 1.
  RenderSettings::cloudCover = std::clamp(b.clouds, 0.0f, 1.0f);
  RenderSettings::starDensity = std::clamp(b.stars, 0.0f, 1.0f);
  // Set before the lighting part, so it is right even when one of the returns below is taken.
  current = index;
  // Light and fog from an earlier backdrop stay in force here; they are not put back to a default.
  if (!b.lighting) return;
  RenderSettings::ambientLight = b.ambientLight;
  RenderSettings::fog = b.fog;
  RenderSettings::fogColor = b.fogColor;
  RenderSettings::fogDensity = b.fogDensity;
  // Ambient light and fog are already applied at this point, so a missing sun costs only its
  // colour, intensity and angles.
  if (!sun) {
    Debug::LogError(name() + ": SkyboxSwitcher has no sun to light backdrop \"" + b.name + "\"");
    return;
  }
  sun->color = b.sunColor;
  sun->intensity = b.sunIntensity;
  sun->transform()->SetEulerAngles(b.sunAngles);
}

namespace {

void ReflectBackdrop(TypeBuilder<SpaceBackdrop>& t) {
  t.Field("name", &SpaceBackdrop::name)
      .Field("color", &SpaceBackdrop::color)
      .Field("horizon", &SpaceBackdrop::horizon)
      .Field("lighting", &SpaceBackdrop::lighting)
      .Field("ambientLight", &SpaceBackdrop::ambientLight)
      .Field("sunColor", &SpaceBackdrop::sunColor)
      .Field("sunIntensity", &SpaceBackdrop::sunIntensity)
      .Field("sunAngles", &SpaceBackdrop::sunAngles)
      .Field("fog", &SpaceBackdrop::fog)
      .Field("fogColor", &SpaceBackdrop::fogColor)
      .Field("fogDensity", &SpaceBackdrop::fogDensity)
      .Field("clouds", &SpaceBackdrop::clouds)
      .Field("stars", &SpaceBackdrop::stars);
}

void ReflectSwitcher(TypeBuilder<SkyboxSwitcher>& t) {
  t.Field("firstSkybox", &SkyboxSwitcher::firstSkybox)
      .Field("backdrops", &SkyboxSwitcher::backdrops)
      .Field("sun", &SkyboxSwitcher::sun)
      .Field("current", &SkyboxSwitcher::current, kCodeSet)
      .Op("SwitchTo", &SkyboxSwitcher::SwitchTo)
      .Op("SwitchToIndex", &SkyboxSwitcher::SwitchToIndex);
}

}  // namespace

void RegisterSpaceBackdropTypes(Registry& r) {
  // The switcher's name stands for both types, so a second call registers neither again.
  if (r.Has("SkyboxSwitcher")) return;
  r.Record<SpaceBackdrop>("SpaceBackdrop", &ReflectBackdrop);
  r.Component<SkyboxSwitcher>("SkyboxSwitcher", &ReflectSwitcher);
}

}  // namespace engine

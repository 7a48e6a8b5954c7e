#include "platform/packages/SpaceBackdrop.h"

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/media/RenderSettings.h"

namespace engine {

std::vector<SpaceBackdrop> SkyboxSwitcher::DefaultBackdrops() {
  return {{"SpaceScene1", {0.05f, 0.07f, 0.20f, 1.0f}},   // deep blue
          {"SpaceScene2", {0.22f, 0.07f, 0.28f, 1.0f}},   // violet nebula
          {"SpaceScene3", {0.30f, 0.11f, 0.05f, 1.0f}},   // red dust
          {"SpaceScene4", {0.03f, 0.19f, 0.17f, 1.0f}}};  // green haze
}

void SkyboxSwitcher::Start() {
  if (firstSkybox >= 0 && firstSkybox < static_cast<int>(backdrops.size()))
    SwitchToIndex(firstSkybox);
}

void SkyboxSwitcher::SwitchTo(std::string backdropName) {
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
  current = index;
}

namespace {

void ReflectBackdrop(TypeBuilder<SpaceBackdrop>& t) {
  t.Field("name", &SpaceBackdrop::name).Field("color", &SpaceBackdrop::color);
}

void ReflectSwitcher(TypeBuilder<SkyboxSwitcher>& t) {
  t.Field("firstSkybox", &SkyboxSwitcher::firstSkybox)
      .Field("backdrops", &SkyboxSwitcher::backdrops)
      .Field("current", &SkyboxSwitcher::current, kCodeSet)
      .Op("SwitchTo", &SkyboxSwitcher::SwitchTo)
      .Op("SwitchToIndex", &SkyboxSwitcher::SwitchToIndex);
}

}  // namespace

void RegisterSpaceBackdropTypes(Registry& r) {
  if (r.Has("SkyboxSwitcher")) return;
  r.Record<SpaceBackdrop>("SpaceBackdrop", &ReflectBackdrop);
  r.Component<SkyboxSwitcher>("SkyboxSwitcher", &ReflectSwitcher);
}

}  // namespace engine

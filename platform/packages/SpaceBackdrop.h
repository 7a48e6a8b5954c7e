#pragma once
// The space-backdrop package: a switcher that shows one of a set of named sky
// backdrops. Switching is visible state a renderer draws: RenderSettings::backdrop
// becomes the backdrop's name and RenderSettings::backdropColor its colour. The
// backdrop is its own layer, so the level's sky material stays as it was set.
// A backdrop may also bring its own light (`lighting`): then switching to it sets
// the ambient light and the fog, and turns and tints the switcher's `sun`, so a
// night or a storm backdrop is lit like one. Its clouds and stars always apply.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {

class Light;
class Registry;

struct SpaceBackdrop {
  std::string name;
  Color color;                     // overhead
  Color horizon = Color::clear();  // at the horizon; clear: one colour
  bool lighting = false;           // false: the light and fog stay as they are
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  Color sunColor = Color::white();
  float sunIntensity = 1.0f;
  Vector3 sunAngles{50, -30, 0};  // Euler degrees of the sun's object
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity = 0.01f;
  // Cloud cover and star density, 0..1, set whatever `lighting` says.
  float clouds = 0.0f;
  float stars = 0.0f;
};

class SkyboxSwitcher : public Component {
 public:
  // Backdrop shown when the switcher starts (an index into backdrops).
  int firstSkybox = 0;
  // The backdrops this switcher knows, set in the scene; the four space scenes by default.
  std::vector<SpaceBackdrop> backdrops = DefaultBackdrops();
  // The directional light a backdrop with its own lighting turns and tints.
  Ref<Light> sun;
  // Index of the backdrop shown last; -1 before the first switch.
  int current = -1;

  static std::vector<SpaceBackdrop> DefaultBackdrops();

  void Start() override;
  // Shows the backdrop of that name; an unknown name changes nothing (one error line).
  void SwitchTo(std::string backdropName);
  // Shows backdrops[index]; out of range changes nothing (one error line).
  void SwitchToIndex(int index);
};

// The switcher component and its backdrop record.
void RegisterSpaceBackdropTypes(Registry& r);

}  // namespace engine

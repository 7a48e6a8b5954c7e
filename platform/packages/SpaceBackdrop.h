#pragma once
// The space-backdrop package: a switcher that shows one of a set of named sky
// backdrops. Switching is visible state a renderer draws: RenderSettings::backdrop
// becomes the backdrop's name and RenderSettings::backdropColor its colour. The
// backdrop is its own layer, so the level's sky material stays as it was set.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class Registry;

struct SpaceBackdrop {
  std::string name;
  Color color;
};

class SkyboxSwitcher : public Component {
 public:
  // Backdrop shown when the switcher starts (an index into backdrops).
  int firstSkybox = 0;
  // The backdrops this switcher knows, set in the scene; the four space scenes by default.
  std::vector<SpaceBackdrop> backdrops = DefaultBackdrops();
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

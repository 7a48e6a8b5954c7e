#pragma once
// Sky, fog and ambient light of the loaded scene. Each scene starts from the
// defaults (they are restored when a scene unloads); code sets them per backdrop.
#include <string>

#include "platform/Math.h"

namespace engine {

struct RenderSettings {
  static inline std::string skybox;  // name of the backdrop, empty for a plain sky colour
  static inline Color skyColor{0.19f, 0.30f, 0.47f, 1.0f};
  // A space backdrop drawn behind everything, in front of the sky material;
  // empty when the scene shows none.
  static inline std::string backdrop;
  static inline Color backdropColor{0.0f, 0.0f, 0.0f, 1.0f};
  // The backdrop's colour at the horizon, blending up into backdropColor overhead;
  // transparent when the backdrop is one colour.
  static inline Color backdropHorizon{0.0f, 0.0f, 0.0f, 0.0f};
  static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  static inline bool fog = false;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline float fogDensity = 0.01f;
  // How much of the sky the clouds cover and how thick the stars are, 0..1; only
  // the window's sky shows them.
  static inline float cloudCover = 0.0f;
  static inline float starDensity = 0.0f;
  static void Reset();
};

}  // namespace engine

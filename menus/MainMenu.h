#pragma once
// The main-menu screen. For now only its three static flags, which belong to the
// shared game state and outlive the scene; the screen's editor fields and button
// handlers are added here with the screen itself.
#include "platform/Component.h"

namespace ironvale {

class MainMenu : public engine::Component {
 public:
  // Nothing reads these; the character-selection screen sets mainmenufirst on start.
  static inline bool ads = false;
  static inline bool mainmenufirst = true;
  static inline bool adsalternative = true;
};

}  // namespace ironvale

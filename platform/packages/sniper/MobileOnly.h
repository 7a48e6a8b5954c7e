#pragma once
// Keeps on-screen touch controls to phones: when it wakes up outside a mobile
// platform it switches its object off. On-screen sticks registered under a name
// take that name's axis over from the platform's own input, so on a desktop they
// would leave the keyboard and mouse without a say.
#include "platform/Component.h"

namespace engine::sniper {

class MobileOnly : public Component {
 public:
  void Awake() override;
};

}  // namespace engine::sniper

#pragma once
// Tunes a scrolling list for touch screens: on a mobile platform, when it starts,
// the ScrollView on its object gets a gentler scroll sensitivity, a stiffer spring
// and a quicker stop. Elsewhere it does nothing.
//
// Scene wiring: put it on the object that carries the ScrollView (or ScrollRect).
#include "platform/Component.h"

namespace ironvale {

class changeValueScroll : public engine::Component {
 public:
  void Start() override;
};

}  // namespace ironvale

#pragma once
// The four-icon weapon carousel.
#include "controls/weapontoggler.h"

namespace ironvale {

class weapontoggler1 : public WeaponCarousel {
 public:
  weapontoggler1() : WeaponCarousel(4, kHideOrder) {}

 private:
  // The last icon hides the third before the second (as the scenes were built).
  static constexpr HideTable kHideOrder{{{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 2, 1}}};
};

}  // namespace ironvale

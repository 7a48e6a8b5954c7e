#pragma once
// The pointer of a one-wheel mini-game: the tag of the sector it comes to rest on
// decides the prize, by the reward tables its flags switch on (each set flag applies
// its table, in the order random, diamonds, star).
#include <string>

#include "platform/Component.h"

namespace ironvale {

class Spin_wheel_1 : public engine::Component {
 public:
  bool diamonds_Spin_wheel = false;
  bool random_spinwheel = false;
  bool WheelStar = false;

  void OnTriggerEnter(engine::Collider* other) override;
  // The sector with this tag met the pointer.
  void SectorHit(const std::string& tag);
};

}  // namespace ironvale

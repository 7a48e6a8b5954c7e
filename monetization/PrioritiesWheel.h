#pragma once
// A pointer of the two-wheel mini-game: the sector it comes to rest on fills one of
// the two symbols that Coins_manager.compare matches. The pointer with string1 set
// fills the first symbol and asks for the comparison a second later, when the other
// pointer has filled the second.
#include <string>

#include "platform/Component.h"

namespace ironvale {

class PrioritiesWheel : public engine::Component {
 public:
  bool string1 = false;

  void OnTriggerEnter(engine::Collider* other) override;
  // The sector with this tag met the pointer.
  void SectorHit(const std::string& tag);
};

}  // namespace ironvale

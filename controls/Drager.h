#pragma once
// Moves its object to the first touch, in the main camera's viewport coordinates
// (0 to 1 across the view).
#include "platform/Component.h"

namespace ironvale {

class Drager : public engine::Component {
 public:
  void Update() override;
  void mytoggle();

  bool work() const { return work_; }

 private:
  bool work_ = false;  // switched by mytoggle; nothing reads it
  bool reportedNoCamera_ = false;
};

}  // namespace ironvale

#pragma once
// Spins its object 15 degrees about its own up (y) axis every frame, whatever the
// frame rate (900 degrees a second at 60 frames a second).
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace ironvale {

struct DressingReflect;

class rotater : public engine::Component {
 public:
  void Update() override;

 private:
  friend struct DressingReflect;
  engine::Ref<engine::GameObject> cube1;  // never set or read
};

}  // namespace ironvale

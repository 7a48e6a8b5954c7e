#pragma once
// Base of the drawn UI elements (Image, Text): a colour, and whether the element
// catches the pointer.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
};

}  // namespace engine

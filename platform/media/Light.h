#pragma once
// A light. Directional lights shine along the object's forward axis.
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;      // point and spot lights
  float spotAngle = 30.0f;  // spot lights, degrees
};

}  // namespace engine

#pragma once
// A visible 3D object: a primitive shape in a colour, placed by the object's
// transform (a unit shape scaled by the transform's scale).
#include "platform/Math.h"
#include "platform/media/Renderer.h"

namespace engine {

enum class MeshShape { Box, Sphere, Cylinder, Capsule, Plane, Quad, None };

class MeshRenderer : public Renderer {
 public:
  MeshShape shape = MeshShape::Box;
  Color color = Color::white();
};

}  // namespace engine

#pragma once
// A visible 3D object: a primitive shape or a model from a file, placed by the
// object's transform (a unit shape, or the model in its own units, scaled by the
// transform's scale), in a material: a colour, an optional picture and normal
// map, roughness and metalness.
#include <string>

#include "platform/Math.h"
#include "platform/media/Assets.h"
#include "platform/media/Model.h"
#include "platform/media/Renderer.h"

namespace engine {

enum class MeshShape { Box, Sphere, Cylinder, Capsule, Plane, Quad, None };

class MeshRenderer : public Renderer {
 public:
  MeshShape shape = MeshShape::Box;
  // Multiplies the model's own colours; the whole colour of a primitive.
  Color color = Color::white();
  // A glTF model ("@assets/models/rifle.glb"); empty draws `shape`.
  Mesh mesh;
  // One node of the model and its subtree, drawn at this object (the node's own
  // placement is this object's); empty draws the model's whole scene.
  std::string node;
  // Scales the model (or the node) to fill the unit box (-0.5..0.5 on each axis)
  // the built-in box fills, so a model takes a primitive's place without touching
  // the object's scale or its collider.
  bool fit = false;
  // The material of a primitive (a model's own materials are used otherwise; a
  // picture here replaces theirs): a picture tiled every `textureScale` metres
  // of the object's surface, a normal map, roughness and metalness.
  Texture2D texture;
  Texture2D normalMap;
  float textureScale = 1.0f;
  float roughness = 0.8f;
  float metalness = 0.0f;
  // Light the surface gives off itself (a muzzle flash, a lamp): added unlit.
  Color emission{0, 0, 0, 1};
  // Drawn additively, without depth writes (flashes, sparks, glows).
  bool additive = false;
  bool castShadows = true;
  bool receiveShadows = true;
};

}  // namespace engine

#pragma once
// A material asset; the level scenes use them for skies. Setting a sky material on
// the scene means RenderSettings::skybox = its name and RenderSettings::skyColor =
// its colour, which is what a renderer draws.
//
// In a scene file either "@materials/Sky1.mat" (named after the file, white) or an
// inline object {"name": "Sky1", "color": [r, g, b]} ("color" also takes
// [r, g, b, a] or "#RRGGBB"; an optional "path": "@..." names the file as well).
#include "platform/Math.h"
#include "platform/Registry.h"

namespace engine {

struct Material : AssetRef {
  Color color = Color::white();
};

template <>
struct FieldTraits<Material> {
  static void FromJson(const Json& j, Material& v, FieldContext* ctx);
  static Json ToJson(const Material& v);
  static void Remap(Material&, const RefRemap&) {}
};

}  // namespace engine

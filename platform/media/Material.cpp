/*
 * Turns a Material into JSON and back: NamedAssetFromJson handles the parts shared by named
 * assets, and the callback given to it claims the "color" key.
 */
#include "platform/media/Material.h"

#include "platform/media/Assets.h"

namespace engine {

void FieldTraits<Material>::FromJson(const Json& j, Material& v, FieldContext* ctx) {
  Material fresh;
  NamedAssetFromJson(j, fresh, ctx, "Material",
                     "a material \"@path\" or {\"name\": ..., \"color\": ...}", false,
                     [&](const std::string& k, const Json& value) {
                       if (k != "color") return false;
                       FieldTraits<Color>::FromJson(value, fresh.color, ctx);
                       return true;
                     });
  // Assigned last, so a read that throws leaves `v` as it was.
  v = fresh;
}

Json FieldTraits<Material>::ToJson(const Material& v) {
  if (v.empty()) return nullptr;
  Json o = Json::object();
  o["name"] = v.name;
  if (!v.path.empty()) o["path"] = "@" + v.path;
  o["color"] = FieldTraits<Color>::ToJson(v.color);
  return o;
}

}  // namespace engine

#include "platform/media/Material.h"

namespace engine {

void FieldTraits<Material>::FromJson(const Json& j, Material& v, FieldContext* ctx) {
  Material fresh;
  if (j.is_null()) {
    v = fresh;
    return;
  }
  if (j.is_string()) {
    FieldTraits<AssetRef>::FromJson(j, fresh, ctx);
    v = fresh;
    return;
  }
  if (!j.is_object()) ThrowFieldError("a material \"@path\" or {\"name\": ..., \"color\": ...}", j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "name") {
      FieldTraits<std::string>::FromJson(it.value(), fresh.name, ctx);
    } else if (k == "path") {
      AssetRef a;
      FieldTraits<AssetRef>::FromJson(it.value(), a, ctx);
      fresh.path = a.path;
      if (fresh.name.empty()) fresh.name = a.name;
    } else if (k == "color") {
      FieldTraits<Color>::FromJson(it.value(), fresh.color, ctx);
    } else {
      throw FieldError("unknown field \"" + k + "\" of Material");
    }
  }
  if (fresh.name.empty()) throw FieldError("a material needs a name");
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

#include "platform/SceneFile.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/Engine.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/PathSafety.h"
#include "platform/Registry.h"
#include "platform/WholeFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Hierarchies deeper than this are a broken file, not a level; the limit keeps the
// recursive passes (here and in activation and copying) off the end of the stack.
constexpr int kMaxDepth = 128;
// The biggest shipped scene is 135 KB; generated benchmark scenes of 100,000 objects
// stay well under this.
constexpr size_t kMaxFileBytes = kWholeFileMax;

const std::set<std::string> kObjectKeys = {"id",       "name",  "tag",   "active",     "position",
                                           "rotation", "scale", "layer", "components", "children"};

// Names, keys and paths from the file, escaped and cut like every outside value.
std::string Quote(const std::string& s) { return "\"" + log::Quoted(s) + "\""; }

std::string KeyList(const std::set<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + k;
  return out;
}

fs::path Absolute(const fs::path& p) {
  std::error_code ec;
  fs::path a = p.empty() ? fs::current_path(ec) : fs::absolute(p, ec);
  if (ec) return p.lexically_normal();
  fs::path c = fs::weakly_canonical(a, ec);
  return ec ? a.lexically_normal() : c;
}

// `full` lies strictly inside `root` (both absolute and normalised).
bool Inside(const fs::path& full, const fs::path& root) {
  fs::path rel = full.lexically_relative(root);
  return !rel.empty() && rel != "." && *rel.begin() != "..";
}

// How a file is named in messages: relative to the content folder when it is in it.
std::string DisplayName(const fs::path& file, const Engine& engine) {
  fs::path full = Absolute(file);
  fs::path root = Absolute(engine.config().contentDir);
  if (Inside(full, root)) return full.lexically_relative(root).generic_string();
  return file.string();
}

// A content-relative path from a file, checked so that it cannot leave the content
// folder (no absolute paths, no "..", no link pointing out). Throws FieldError.
// `root` is the content folder, absolute and canonical.
fs::path SafeContentPath(const fs::path& root, const std::string& rel) {
  if (rel.empty()) throw FieldError("empty path");
  for (unsigned char ch : rel)
    if (ch < 0x20 || ch == 0x7f)
      throw FieldError("the path " + Quote(rel) + " has control characters");
  fs::path p(rel);
  if (p.has_root_name() || p.has_root_directory())
    throw FieldError("the path " + Quote(rel) + " must be relative to the content folder");
  fs::path normal = p.lexically_normal();
  fs::path full = Absolute(root / p);
  if ((!normal.empty() && *normal.begin() == "..") || !Inside(full, root))
    throw FieldError("the path " + Quote(rel) + " leads outside the content folder");
  // The shared checks for paths from data (backslashes, drive letters, encoded dots),
  // on the folded form: a ".." that stays inside is fine here.
  if (const std::string why = SubPathTextRefusal(normal.generic_string()); !why.empty())
    throw FieldError("the path " + Quote(rel) + " is refused: " + why);
  return full;
}

fs::path SafeContentPath(const Engine& engine, const std::string& rel) {
  return SafeContentPath(Absolute(engine.config().contentDir), rel);
}

// The checked content paths of one file's build: a level names the same few sounds
// and prefabs hundreds of times, and each check walks the file system.
class ContentPaths {
 public:
  explicit ContentPaths(const Engine& engine) : engine_(engine) {}
  fs::path Resolve(const std::string& rel) {
    auto [it, added] = checked_.try_emplace(rel);
    Checked& c = it->second;
    if (added) {
      if (!rootKnown_) {
        root_ = Absolute(engine_.config().contentDir);
        rootKnown_ = true;
      }
      try {
        c.full = SafeContentPath(root_, rel);
      } catch (const FieldError& e) {
        c.refusal = e.what();
        c.refused = true;
      }
    }
    if (c.refused) throw FieldError(c.refusal);
    return c.full;
  }

 private:
  struct Checked {
    fs::path full;
    std::string refusal;
    bool refused = false;
  };
  const Engine& engine_;
  fs::path root_;
  bool rootKnown_ = false;
  std::unordered_map<std::string, Checked> checked_;
};

Json ParseText(const std::string& text, const std::string& display) {
  // Duplicate keys are refused: nlohmann would keep the last of two silently, and in
  // a hand-edited file that is nearly always a mistake.
  JsonReadOptions options;
  options.refuseDuplicateKeys = true;
  Json doc;
  JsonReadError error;
  if (!ReadJson(text, doc, error, options))
    throw SceneLoadError(display + error.Place() + ": " + error.message);
  return doc;
}

Json ReadJsonFile(const fs::path& file, const std::string& display) {
  std::string text, why;
  if (!ReadWholeFile(file.string(), text, why, kMaxFileBytes)) {
    std::error_code ec;
    if (!fs::exists(file, ec)) throw SceneLoadError(display + ": no such file");
    throw SceneLoadError(display + ": the file " + why);
  }
  return ParseText(text, display);
}

// Prefab templates per engine, by resolved path. The references read as none once
// the engine's template store is gone, so a later engine at the same address
// loads its own copies.
struct PrefabKey {
  const Engine* engine;
  std::string path;
  auto operator<=>(const PrefabKey&) const = default;
};
std::map<PrefabKey, Ref<GameObject>>& PrefabCache() {
  static std::map<PrefabKey, Ref<GameObject>> cache;
  return cache;
}
// Prefab files being loaded right now (outermost first), to stop a prefab that
// reaches itself.
std::vector<std::pair<PrefabKey, std::string>>& PrefabsLoading() {
  static std::vector<std::pair<PrefabKey, std::string>> loading;
  return loading;
}

}  // namespace

// A prefab by its checked absolute path.
GameObject* LoadPrefabAt(const fs::path& full, Engine& engine);

// Builds one file's objects: pass one creates every object and component (so
// "#id" may point forward), pass two sets the component fields.
class SceneBuilder final : public FieldContext {
 public:
  SceneBuilder(Engine& engine, Scene& scene, std::string display)
      : engine_(engine), scene_(scene), display_(std::move(display)), paths_(engine) {}

  void Build(const Json& doc) {
    if (!doc.is_object()) Fail("", "expected {\"objects\": [...]}, found " + JsonKind(doc));
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      // "about": a note for whoever places the file (JSON has no comments).
      if (it.key() == "about") {
        if (!it->is_string()) Fail("", "\"about\" must be a text, found " + JsonKind(*it));
        continue;
      }
      if (it.key() != "objects")
        Fail("", "unknown key " + Quote(it.key()) + " (expected objects or about)");
    }
    auto objects = doc.find("objects");
    if (objects == doc.end()) Fail("", "missing \"objects\"");
    if (!objects->is_array()) Fail("", "\"objects\" must be an array, found " + JsonKind(*objects));
    for (size_t i = 0; i < objects->size(); ++i)
      CreateObject((*objects)[i], nullptr, "", "objects[" + std::to_string(i) + "]", 0);
    for (const ComponentEntry& c : components_) SetFields(c);
  }

  GameObject* ObjectById(const std::string& id) override {
    auto it = ids_.find(id);
    if (it == ids_.end()) throw FieldError("no object with id " + Quote(id));
    return objects_[it->second].go;
  }

  GameObject* Prefab(const std::string& path) override {
    const fs::path full = paths_.Resolve(path);
    try {
      return LoadPrefabAt(full, engine_);
    } catch (const SceneLoadError& e) {
      throw FieldError(e.what());
    }
  }

  std::string ContentPath(const std::string& path) override {
    return paths_.Resolve(path).string();
  }

 private:
  struct ObjectEntry {
    GameObject* go;
    std::string path;  // names from the root, "Canvas/PausePanel"
    std::string id;
  };
  struct ComponentEntry {
    Component* component;
    const TypeInfo* info;
    const Json* json;
    size_t object;
  };

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw SceneLoadError(display_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  static std::string Label(const std::string& path, const std::string& name,
                           const std::string& id) {
    std::string w = "object " + Quote(path);
    if (id != name) w += " (id " + Quote(id) + ")";
    return w;
  }
  std::string Where(size_t object) const {
    const ObjectEntry& o = objects_[object];
    return Label(o.path, o.go->name(), o.id);
  }

  void CreateObject(const Json& j, Transform* parent, const std::string& parentPath,
                    const std::string& slot, int depth) {
    if (depth > kMaxDepth) Fail(slot, "objects are nested too deeply");
    if (!j.is_object()) Fail(slot, "expected an object, found " + JsonKind(j));
    auto nameIt = j.find("name");
    if (nameIt == j.end()) Fail(slot, "missing \"name\"");
    if (!nameIt->is_string()) Fail(slot, "\"name\" must be a string, found " + JsonKind(*nameIt));
    const std::string name = nameIt->get<std::string>();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    const std::string where = "object " + Quote(path);
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!kObjectKeys.count(it.key()))
        Fail(where,
             "unknown key " + Quote(it.key()) + " (expected one of " + KeyList(kObjectKeys) + ")");

    std::string id = name;
    if (auto idIt = j.find("id"); idIt != j.end()) {
      if (!idIt->is_string() || idIt->get<std::string>().empty())
        Fail(where + ", field \"id\"", "expected a non-empty string, found " + JsonKind(*idIt));
      id = idIt->get<std::string>();
    }
    if (auto dup = ids_.find(id); dup != ids_.end())
      Fail(Label(path, name, id), "duplicate id " + Quote(id) + " (already used by " +
                                      Where(dup->second) + "); give one of them an \"id\"");

    GameObject* go = scene_.CreateObjectQuiet(name, parent);
    const size_t index = objects_.size();
    objects_.push_back({go, path, id});
    ids_[id] = index;
    const std::string here = Where(index);

    auto field = [&](const char* key, auto&& apply) {
      auto it = j.find(key);
      if (it == j.end()) return;
      try {
        apply(*it);
      } catch (const FieldError& e) {
        Fail(here + ", field " + Quote(key), e.what());
      }
    };
    field("tag", [&](const Json& v) {
      std::string tag;
      FieldTraits<std::string>::FromJson(v, tag, nullptr);
      go->SetTag(tag);
    });
    field("active", [&](const Json& v) {
      bool active = true;
      FieldTraits<bool>::FromJson(v, active, nullptr);
      go->SetActive(active);  // the scene being built is not live: no callbacks
    });
    field("layer", [&](const Json& v) { FieldTraits<int>::FromJson(v, go->layer, nullptr); });
    field("position", [&](const Json& v) {
      Vector3 p;
      FieldTraits<Vector3>::FromJson(v, p, nullptr);
      go->transform()->SetLocalPosition(p);
    });
    field("rotation", [&](const Json& v) {
      Quaternion q;
      FieldTraits<Quaternion>::FromJson(v, q, nullptr);
      go->transform()->SetLocalRotation(q);
    });
    field("scale", [&](const Json& v) {
      Vector3 s;
      FieldTraits<Vector3>::FromJson(v, s, nullptr);
      go->transform()->SetLocalScale(s);
    });

    if (auto comps = j.find("components"); comps != j.end()) {
      if (!comps->is_array())
        Fail(here + ", field \"components\"", "expected an array, found " + JsonKind(*comps));
      for (size_t i = 0; i < comps->size(); ++i) CreateComponent((*comps)[i], index, i);
    }

    if (auto children = j.find("children"); children != j.end()) {
      if (!children->is_array())
        Fail(here + ", field \"children\"", "expected an array, found " + JsonKind(*children));
      for (size_t i = 0; i < children->size(); ++i)
        CreateObject((*children)[i], go->transform(), path,
                     here + ", children[" + std::to_string(i) + "]", depth + 1);
    }
  }

  void CreateComponent(const Json& j, size_t object, size_t slot) {
    const std::string where = Where(object) + ", components[" + std::to_string(slot) + "]";
    if (!j.is_object()) Fail(where, "expected an object, found " + JsonKind(j));
    auto typeIt = j.find("type");
    if (typeIt == j.end()) Fail(where, "missing \"type\"");
    if (!typeIt->is_string()) Fail(where, "\"type\" must be a string, found " + JsonKind(*typeIt));
    const std::string type = typeIt->get<std::string>();
    const TypeInfo* info = Registry::Get().FindType(type);
    if (!info || !info->isComponent || !info->componentType)
      Fail(where, "unknown component type " + Quote(type));
    if (info->cpp == std::type_index(typeid(Transform)))
      Fail(where,
           "every object has its Transform already; set \"position\", \"rotation\" and "
           "\"scale\" on the object instead");
    if (!info->create) Fail(where, "component type " + type + " cannot be created from a file");
    Component* c = objects_[object].go->AttachQuiet(info->create(), *info->componentType);
    if (auto en = j.find("enabled"); en != j.end()) {
      if (!en->is_boolean())
        Fail(Where(object) + ", component " + type + ", field \"enabled\"",
             "expected a bool, found " + JsonKind(*en));
      c->SetEnabled(en->get<bool>());  // not live: only the flag changes
    }
    components_.push_back({c, info, &j, object});
  }

  void SetFields(const ComponentEntry& e) {
    const std::string where = Where(e.object) + ", component " + e.info->name;
    const Json& j = *e.json;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "type" || it.key() == "enabled") continue;
      const FieldInfo* f = e.info->FindField(it.key());
      if (!f) Fail(where + ", field " + Quote(it.key()), e.info->name + " has no such field");
      if (!f->sceneSettable || !f->set)
        Fail(where + ", field " + Quote(it.key()),
             "the field is set by the game's code and cannot be set in a scene file");
    }
    // Declaration order, so accessor-backed fields see their earlier fields set.
    std::set<std::string> done;
    for (const FieldInfo* f : e.info->AllFields()) {
      // "type" and "enabled" belong to the component entry, not to a field of that name
      // (a Light's type keeps its default).
      if (f->name == "type" || f->name == "enabled") continue;
      auto it = j.find(f->name);
      if (it == j.end() || !done.insert(f->name).second) continue;
      try {
        f->set(static_cast<void*>(e.component), *it, this);
      } catch (const std::exception& ex) {
        Fail(where + ", field " + Quote(f->name), ex.what());
      }
    }
  }

  Engine& engine_;
  Scene& scene_;
  std::string display_;
  ContentPaths paths_;
  std::vector<ObjectEntry> objects_;
  std::vector<ComponentEntry> components_;
  std::map<std::string, size_t> ids_;
};

namespace {

// Builds a file into a scratch scene first, so a file that fails halfway leaves
// nothing behind in the target.
void BuildInto(const fs::path& file, const std::string& display, Scene& target, Engine& engine) {
  Json doc = ReadJsonFile(file, display);
  Scene staging(&engine, target.name(), false);
  SceneBuilder(engine, staging, display).Build(doc);
  target.Adopt(staging);
}

}  // namespace

void BuildSceneFromFile(const fs::path& file, Scene& scene, Engine& engine) {
  BuildInto(file, DisplayName(file, engine), scene, engine);
}

GameObject* LoadPrefab(const std::string& path, Engine& engine) {
  fs::path full;
  try {
    full = SafeContentPath(engine, path);
  } catch (const FieldError& e) {
    throw SceneLoadError(path + ": " + e.what());
  }
  return LoadPrefabAt(full, engine);
}

GameObject* LoadPrefabAt(const fs::path& full, Engine& engine) {
  const PrefabKey key{&engine, full.string()};
  auto& cache = PrefabCache();
  if (auto it = cache.find(key); it != cache.end()) {
    if (GameObject* root = it->second.get()) return root;
  }
  const std::string display = DisplayName(full, engine);
  auto& loading = PrefabsLoading();
  auto open = std::find_if(loading.begin(), loading.end(),
                           [&](const auto& entry) { return entry.first == key; });
  if (open != loading.end()) {
    std::string chain;
    for (auto it = open; it != loading.end(); ++it) chain += it->second + " -> ";
    throw SceneLoadError(display + ": the prefab contains itself (" + chain + display + ")");
  }
  // Drop entries whose templates are gone (an engine that has shut down).
  for (auto it = cache.begin(); it != cache.end();)
    it = it->second ? std::next(it) : cache.erase(it);

  loading.emplace_back(key, display);
  struct Pop {
    std::vector<std::pair<PrefabKey, std::string>>& v;
    ~Pop() { v.pop_back(); }
  } pop{loading};
  Scene staging(&engine, "Prefab", false);
  BuildInto(full, display, staging, engine);
  if (staging.roots().empty()) throw SceneLoadError(display + ": a prefab file needs an object");
  GameObject* root = staging.roots().front();
  engine.templates().Adopt(staging);
  cache[key] = Ref<GameObject>(root);
  return root;
}

std::vector<BuildEntry> ReadBuildList(const fs::path& file) {
  const std::string display = file.string();
  Json doc = ReadJsonFile(file, display);
  auto fail = [&](const std::string& what) -> void { throw SceneLoadError(display + ": " + what); };
  if (!doc.is_object()) fail("expected {\"scenes\": [...]}, found " + JsonKind(doc));
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "scenes") fail("unknown key " + Quote(it.key()) + " (expected scenes)");
  auto scenes = doc.find("scenes");
  if (scenes == doc.end()) fail("missing \"scenes\"");
  if (!scenes->is_array()) fail("\"scenes\" must be an array, found " + JsonKind(*scenes));

  static const std::set<std::string> kKeys = {"index", "name", "file"};
  std::vector<BuildEntry> out;
  std::map<int, size_t> byIndex;
  std::map<std::string, size_t> byName;
  for (size_t i = 0; i < scenes->size(); ++i) {
    const Json& s = (*scenes)[i];
    const std::string where = "scenes[" + std::to_string(i) + "]";
    if (!s.is_object()) fail(where + ": expected an object, found " + JsonKind(s));
    for (auto it = s.begin(); it != s.end(); ++it)
      if (!kKeys.count(it.key()))
        fail(where + ": unknown key " + Quote(it.key()) + " (expected index, name, file)");
    for (const char* k : {"index", "name", "file"})
      if (!s.contains(k)) fail(where + ": missing " + Quote(k));
    BuildEntry e;
    const Json& index = s["index"];
    if (!index.is_number_integer() || index.get<long long>() < 0 ||
        index.get<long long>() > 1000000)
      fail(where + ", field \"index\": expected a build index (an integer from 0), found " +
           JsonExcerpt(index));
    e.index = index.get<int>();
    if (!s["name"].is_string() || s["name"].get<std::string>().empty())
      fail(where + ", field \"name\": expected a non-empty string");
    e.name = s["name"].get<std::string>();
    if (!s["file"].is_string() || s["file"].get<std::string>().empty())
      fail(where + ", field \"file\": expected a non-empty string");
    e.file = s["file"].get<std::string>();
    fs::path p(e.file);
    fs::path normal = p.lexically_normal();
    if (p.has_root_name() || p.has_root_directory() || (!normal.empty() && *normal.begin() == ".."))
      fail(where + ", field \"file\": " + Quote(e.file) +
           " must be a path inside the content folder");
    if (auto d = byIndex.find(e.index); d != byIndex.end())
      fail(where + " (" + Quote(e.name) + "): duplicate index " + std::to_string(e.index) +
           " (also scenes[" + std::to_string(d->second) + "])");
    if (auto d = byName.find(e.name); d != byName.end())
      fail(where + ": duplicate name " + Quote(e.name) + " (also scenes[" +
           std::to_string(d->second) + "])");
    byIndex[e.index] = i;
    byName[e.name] = i;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace engine

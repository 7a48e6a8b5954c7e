/*
 * Gives the scene tests their probe types, a log of lifecycle calls and a few lookup and file
 * helpers. The Reflect functions list the members reachable by name, and the registration function
 * hands them to the process-wide registry. Component callbacks append to one shared event list,
 * which nothing here clears between tests.
 */
#include "tests/scene/SceneTestTypes.h"

namespace scene_test {

// Built on the first call, so callbacks can log without depending on static initialisation order.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

namespace {
void ReflectLink(engine::TypeBuilder<ProbeLink>& t) {
  t.Field("DisableOnNext", &ProbeLink::DisableOnNext).Field("AObject", &ProbeLink::AObject);
}
void ReflectGoal(engine::TypeBuilder<ProbeGoal>& t) {
  t.Field("type", &ProbeGoal::type).Field("AsociatedObjects", &ProbeGoal::AsociatedObjects);
}
void ReflectMarker(engine::TypeBuilder<SceneMarker>& t) { t.Field("value", &SceneMarker::value); }
void ReflectProbe(engine::TypeBuilder<SceneProbe>& t) {
  t.Field("count", &SceneProbe::count)
      .Field("speed", &SceneProbe::speed)
      .Field("flag", &SceneProbe::flag)
      .Field("label", &SceneProbe::label)
      .Field("offset", &SceneProbe::offset)
      .Field("tint", &SceneProbe::tint)
      .Field("kind", &SceneProbe::kind)
      .Field("goal", &SceneProbe::goal)
      .Field("goals", &SceneProbe::goals)
      .Field("target", &SceneProbe::target)
      .Field("anchor", &SceneProbe::anchor)
      .Field("marker", &SceneProbe::marker)
      .Field("list", &SceneProbe::list)
      .Field("spawn", &SceneProbe::spawn)
      .Field("clip", &SceneProbe::clip)
      .Field("secret", &SceneProbe::secret, engine::kCodeSet)
      .Op("Poke", &SceneProbe::Poke);
}
}  // namespace

void RegisterSceneTestTypes() {
  engine::Registry& r = engine::Registry::Get();
  // SceneProbe is registered last, so finding it means the other four names are in as well.
  if (r.Has("SceneProbe")) return;
  r.Enum<ProbeKind>(
      "ProbeKind",
      {{"Secure", ProbeKind::Secure}, {"Kill", ProbeKind::Kill}, {"Rescue", ProbeKind::Rescue}});
  r.Record<ProbeLink>("ProbeLink", &ReflectLink);
  r.Record<ProbeGoal>("ProbeGoal", &ReflectGoal);
  r.Component<SceneMarker>("SceneMarker", &ReflectMarker);
  r.Component<SceneProbe>("SceneProbe", &ReflectProbe);
}

}  // namespace scene_test

#include <fstream>

#include "tests/support/TestEngine.h"

namespace scene_test {

// "Root/A/A1" splits at the first slash: "Root" picks the scene root and "A/A1" goes to its
// transform. The first root of that name decides, even when the rest isn't found below it.
engine::GameObject* FindPath(const engine::Scene& scene, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (engine::GameObject* root : scene.roots()) {
    if (root->name() != first) continue;
    if (slash == std::string::npos) return root;
    engine::Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
  }
  return nullptr;
}

TempContent::TempContent() : dir_(testing_support::MakeTempDir("scene-content")) {}
TempContent::~TempContent() {
  // Taking an error code keeps a failed removal from throwing filesystem_error out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::filesystem::path TempContent::Write(const std::string& rel, const std::string& text) const {
  std::filesystem::path p = dir_ / rel;
  std::filesystem::create_directories(p.parent_path());
  // The temporary stream closes at the end of this statement, before the path is returned; binary
  // mode leaves line breaks as given.
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

engine::EngineConfig ContentConfig(const std::filesystem::path& contentDir) {
  engine::EngineConfig c;
  c.contentDir = contentDir;
  return c;
}

std::filesystem::path FixtureContent() { return testing_support::FixturesDir() / "scenes"; }

}  // namespace scene_test

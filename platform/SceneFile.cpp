#include "platform/SceneFile.h"

#include "platform/Engine.h"

namespace engine {

void BuildSceneFromFile(const std::filesystem::path& file, Scene&, Engine&) {
  throw SceneLoadError(file.string() + ": scene files are not supported yet");
}
GameObject* LoadPrefab(const std::string& path, Engine&) {
  throw SceneLoadError(path + ": prefab files are not supported yet");
}
std::vector<BuildEntry> ReadBuildList(const std::filesystem::path& file) {
  throw SceneLoadError(file.string() + ": build lists are not supported yet");
}

}  // namespace engine

#pragma once
// Scene files (JSON) and the build list. See docs/scenes.md for the format.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Scene;
class GameObject;
struct BuildEntry;

// A scene or prefab file that cannot be loaded; the message names the file, the
// object and the field.
class SceneLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Builds the objects of a scene file into `scene` without running any callback.
// Throws SceneLoadError.
void BuildSceneFromFile(const std::filesystem::path& file, Scene& scene, Engine& engine);

// Loads a prefab file (a scene file whose first root object is the template) into
// the engine's template store, once per path; returns the template's root.
// `path` is relative to the content folder. Throws SceneLoadError.
GameObject* LoadPrefab(const std::string& path, Engine& engine);

// Reads the build list: {"scenes": [{"index": 0, "name": "...", "file": "scenes/x.json"}, ...]}.
// Throws SceneLoadError.
std::vector<BuildEntry> ReadBuildList(const std::filesystem::path& file);

}  // namespace engine

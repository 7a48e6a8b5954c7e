// Scene files from untrusted bytes, through the engine's scene loader, headless. The input is a
// scene file, optionally followed by a NUL byte and a prefab file that the scene can refer to
// as "@prefabs/fuzz.json"; the shipped prefabs under assets/ are there as well. A scene that
// does not load must cost one error line that names the file, with no raw control byte in it;
// one that loads runs two frames.
#include <memory>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {
namespace {

// content/ (scenes/, prefabs/, assets -> the shipped assets) and data/ under the scratch folder.
struct SceneFolders {
  std::filesystem::path content, data, scene, prefab;
};

const SceneFolders& Folders() {
  static const SceneFolders f = [] {
    SceneFolders s;
    const auto& root = ScratchDir("scene");
    s.content = root / "content";
    s.data = root / "data";
    std::filesystem::create_directories(s.content / "scenes");
    std::filesystem::create_directories(s.content / "prefabs");
    std::filesystem::create_directories(s.data);
    std::filesystem::create_directory_symlink(SourceContent() / "assets", s.content / "assets");
    s.scene = s.content / "scenes" / "fuzz.json";
    s.prefab = s.content / "prefabs" / "fuzz.json";
    return s;
  }();
  return f;
}

}  // namespace

std::string SceneFile(const uint8_t* data, size_t size) {
  QuietLog();
  ironvale::RegisterGameTypes();
  const SceneFolders& f = Folders();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\0');
  const std::string_view scene = input.substr(0, cut);
  WriteFile(f.scene, scene.data(), scene.size());
  std::error_code ec;
  std::filesystem::remove(f.prefab, ec);
  if (cut != std::string_view::npos) {
    const std::string_view prefab = input.substr(cut + 1);
    WriteFile(f.prefab, prefab.data(), prefab.size());
  }
  EmptyFolder(f.data);

  engine::LogCapture log;
  engine::EngineConfig config;
  config.contentDir = f.content;
  config.dataDir = f.data;
  config.headless = true;
  auto eng = std::make_unique<engine::Engine>(config);
  const size_t before = log.Errors().size();
  const bool loaded = eng->LoadSceneNow(f.scene.string());
  if (!loaded) {
    const auto errors = log.Errors();
    if (errors.size() - before != 1)
      return "a refused scene gave " + std::to_string(errors.size() - before) + " error lines";
    if (errors.back().find("fuzz.json") == std::string::npos)
      return "the error line does not name the file: " + engine::log::Quoted(errors.back());
    // The file's bytes are shown escaped: no raw control byte reaches the line.
    for (unsigned char ch : errors.back())
      if (ch < 0x20 || ch == 0x7f)
        return "the error line has a raw control byte: " + engine::log::Quoted(errors.back());
    return {};
  }
  eng->Frame(1.0 / 60.0);
  eng->Frame(1.0 / 60.0);
  eng.reset();
  return {};
}

}  // namespace fuzz

#include "menus/AGameUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/Keys.h"

namespace ironvale {

std::string AGameUtils::Cipher_Passwords() {
  if (const char* env = std::getenv(kPassphraseVariable); env && *env) return env;
  const std::string missing = std::string("No content pass phrase: set ") + kPassphraseVariable +
                              " or \"" + kPassphraseKey + "\" in " + kContentSettingsFile;
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (!e) {
    engine::Debug::LogError(missing);
    return {};
  }
  std::ifstream f(e->ContentPath(kContentSettingsFile), std::ios::binary);
  if (!f) {
    engine::Debug::LogError(missing + " (the file cannot be read)");
    return {};
  }
  std::stringstream text;
  text << f.rdbuf();
  const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Debug::LogError(missing + " (the file is not a JSON object)");
    return {};
  }
  auto it = j.find(kPassphraseKey);
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
    engine::Debug::LogError(missing);
    return {};
  }
  return it->get<std::string>();
}

bool AGameUtils::IsSafeGameId(std::string_view id) {
  if (id.find('\0') != std::string_view::npos) return false;
  if (id.find('\\') != std::string_view::npos) return false;
  if (!id.empty() && id.front() == '/') return false;
  size_t start = 0;
  while (start <= id.size()) {
    const size_t slash = id.find('/', start);
    const size_t end = slash == std::string_view::npos ? id.size() : slash;
    if (id.substr(start, end - start) == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::string AGameUtils::StreamingFilePath(const std::string& fileName, bool* refusalLogged) {
  const std::string gameId = engine::PlayerPrefs::GetString(keys::GameId);
  if (!IsSafeGameId(gameId)) {
    if (refusalLogged && *refusalLogged) return {};
    if (refusalLogged) *refusalLogged = true;
    // Shown escaped: the stored value is outside input.
    engine::Debug::LogError("GameId \"" + engine::log::Printable(gameId) +
                            "\" refused: it would leave the streaming-assets folder; " +
                            "its files are treated as missing");
    return {};
  }
  // The fetch needs an absolute path; the content folder may be given relative.
  std::error_code ec;
  std::filesystem::path folder =
      std::filesystem::absolute(engine::Application::streamingAssetsPath(), ec);
  if (ec) folder = engine::Application::streamingAssetsPath();
  return folder.string() + "/" + gameId + fileName;
}

bool AGameUtils::ReadTextFile(const std::string& path, std::string& text) {
  text.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    engine::Debug::Log("filenotfound" + std::string("file not found: ") +
                       engine::log::Printable(path));
    return false;
  }
  std::ifstream f(path, std::ios::binary);
  std::stringstream content;
  content << f.rdbuf();
  if (!f) {
    engine::Debug::Log("filenotfound" + std::string("cannot read: ") +
                       engine::log::Printable(path));
    return false;
  }
  text = content.str();
  return true;
}

std::string AGameUtils::PictureLocation(const std::string& path) {
  if (engine::Application::platform() == engine::RuntimePlatform::Android) return path;
  return "file:///" + path;
}

}  // namespace ironvale

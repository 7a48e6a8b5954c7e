#include "menus/AGameUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "menus/StringCipher.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PathSafety.h"
#include "platform/net/FileFetch.h"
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

std::string AGameUtils::DecryptContentText(const std::string& cipherText) {
  const std::string pass = Cipher_Passwords();
  if (pass.empty()) return {};  // already reported
  std::string plain;
  if (!StringCipher::TryDecrypt(cipherText, pass, plain))
    engine::Debug::LogError(kDecryptFailedLine);
  return plain;
}

bool AGameUtils::IsSafeGameId(std::string_view id) {
  return engine::SubPathTextRefusal(id).empty();
}

std::string AGameUtils::StreamingFilePath(const std::string& fileName, bool* refusalLogged) {
  const std::string gameId = engine::PlayerPrefs::GetString(keys::GameId);
  // The fetch needs an absolute path; the content folder may be given relative.
  std::error_code ec;
  std::filesystem::path folder =
      std::filesystem::absolute(engine::Application::streamingAssetsPath(), ec);
  if (ec) folder = engine::Application::streamingAssetsPath();
  // The id and the file name are joined as they are, then checked together, so a
  // symbolic link inside the folder cannot lead out of it either.
  std::string refusal = engine::SubPathTextRefusal(gameId);
  if (refusal.empty()) refusal = engine::SubPathRefusal(folder, gameId + fileName);
  if (!refusal.empty()) {
    if (refusalLogged && *refusalLogged) return {};
    if (refusalLogged) *refusalLogged = true;
    // Shown escaped: the stored value is outside input.
    engine::Debug::LogError("GameId \"" + engine::log::Printable(gameId) +
                            "\" refused: " + refusal + "; its files are treated as missing");
    return {};
  }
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
  text = engine::TextFromFileBytes(content.str());
  return true;
}

std::string AGameUtils::PictureLocation(const std::string& path) {
  if (engine::Application::platform() == engine::RuntimePlatform::Android) return path;
  return "file:///" + path;
}

}  // namespace ironvale

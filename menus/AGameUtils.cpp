#include "menus/AGameUtils.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "menus/StringCipher.h"
#include "platform/Engine.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/PathSafety.h"
#include "platform/WholeFile.h"
#include "platform/net/FileFetch.h"
#include "state/Keys.h"

namespace ironvale {

namespace {
// The shipped settings file is a few hundred bytes, the privacy text about 2 KB;
// either is refused from its size, before it is read, far above that.
constexpr size_t kContentSettingsMax = size_t{64} << 10;
constexpr size_t kPrivacyTextMax = size_t{1} << 20;
}  // namespace

std::string AGameUtils::Cipher_Passwords() {
  if (const char* env = std::getenv(kPassphraseVariable); env && *env) return env;
  const std::string missing = std::string("No content pass phrase: set ") + kPassphraseVariable +
                              " or \"" + kPassphraseKey + "\" in " + kContentSettingsFile;
  engine::Engine* e = engine::Engine::CurrentOrNull();
  if (!e) {
    engine::Debug::LogError(missing);
    return {};
  }
  std::string text, why;
  if (!engine::ReadWholeFile(e->ContentPath(kContentSettingsFile).string(), text, why,
                             kContentSettingsMax)) {
    engine::Debug::LogError(missing + " (the file cannot be read: it " + why + ")");
    return {};
  }
  nlohmann::json j;
  engine::JsonReadError error;
  if (!engine::ReadJson(text, j, error) || !j.is_object()) {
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
  std::string content, why;
  if (!engine::ReadWholeFile(path, content, why, kPrivacyTextMax)) {
    if (!std::filesystem::exists(path, ec))
      engine::Debug::Log("filenotfound" + std::string("file not found: ") +
                         engine::log::Printable(path));
    else
      engine::Debug::Log("filenotfound" + std::string("cannot read: ") +
                         engine::log::Printable(path) + " (it " + why + ")");
    return false;
  }
  text = engine::TextFromFileBytes(content);
  return true;
}

std::string AGameUtils::PictureLocation(const std::string& path) {
  if (engine::Application::platform() == engine::RuntimePlatform::Android) return path;
  return "file:///" + path;
}

}  // namespace ironvale

#pragma once
// The game's content settings: the pass phrase of the encrypted texts, and where
// the consent and privacy screens find their files (the streaming-assets folder,
// in the sub-path named by the stored "GameId").
#include <string>
#include <string_view>

namespace ironvale {

class AGameUtils {
 public:
  static constexpr const char* kPassphraseVariable = "IRONVALE_CONTENT_PASSPHRASE";
  // Relative to the content folder.
  static constexpr const char* kContentSettingsFile = "assets/content.json";
  static constexpr const char* kPassphraseKey = "cipherPassphrase";

  // The pass phrase of the encrypted texts: the environment variable when set and
  // not empty, otherwise "cipherPassphrase" of the content settings file. Empty,
  // with one error line, when neither has one. The value itself is never logged.
  static std::string Cipher_Passwords();

  // The privacy text decrypted with Cipher_Passwords(). Empty on any failure, with
  // one generic error line that says nothing about where or why it failed (no
  // partial text either); no line when the pass phrase is missing (already told).
  static std::string DecryptContentText(const std::string& cipherText);
  static constexpr const char* kDecryptFailedLine =
      "The privacy text cannot be read; it stays empty";

  // "GameId" is used as it is (a folder is written with its trailing "/"), so a value
  // that could leave the streaming-assets folder is refused: an absolute path, a
  // drive letter or other colon, a ".." segment, a backslash, a percent-encoded
  // character, a NUL or other control character (the text checks of PathSafety).
  static bool IsSafeGameId(std::string_view gameId);

  // Streaming-assets folder (absolute) + "/" + stored "GameId" + fileName. Empty,
  // with one error line, when the stored "GameId" is refused or the joined path
  // leads outside the folder once symbolic links are followed; callers then go on
  // as for a missing file. A caller reading several files passes a flag so that the
  // refusal is logged once.
  static std::string StreamingFilePath(const std::string& fileName, bool* refusalLogged = nullptr);

  // Reads a whole text file at once (the desktop path of the privacy text), a leading
  // UTF-8 byte-order mark dropped as on the fetch path. False, with "filenotfound" +
  // the reason in the log, when it cannot be read.
  static bool ReadTextFile(const std::string& path, std::string& text);

  // A file path as a picture location: "file:///" + path, except on android where
  // the path is used unchanged.
  static std::string PictureLocation(const std::string& path);
};

}  // namespace ironvale

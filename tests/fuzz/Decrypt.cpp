// The privacy text's decrypt path from untrusted bytes: Base64, then the game's StringCipher with
// the shipped pass phrase. Base64 accepts exactly one spelling per byte string, and a decryption
// gives either the empty text or valid UTF-8 no longer than the ciphertext allows.
#include <fstream>
#include <nlohmann/json.hpp>

#include "menus/StringCipher.h"
#include "platform/crypto/Base64.h"
#include "tests/fuzz/FuzzTargets.h"

namespace fuzz {
namespace {

std::string ShippedPassPhrase() {
  std::ifstream in(SourceContent() / "assets" / "content.json", std::ios::binary);
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_object() && j.contains("cipherPassphrase") && j["cipherPassphrase"].is_string())
    return j["cipherPassphrase"].get<std::string>();
  return "fuzz-pass-phrase";
}

// Written apart from the cipher's own check, so one fault does not hide in both.
bool Utf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xc2 && c <= 0xdf) {
      n = 1, cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      n = 2, cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      n = 3, cp = c & 0x07;
    } else {
      return false;
    }
    if (s.size() - i <= n) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3f);
    }
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10ffff)) ||
        (cp >= 0xd800 && cp <= 0xdfff))
      return false;
    i += n + 1;
  }
  return true;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string Decrypt(const uint8_t* data, size_t size) {
  namespace c = engine::crypto;
  static const std::string pass = ShippedPassPhrase();
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::vector<unsigned char> bytes = {1, 2, 3};
  const bool decoded = c::Base64Decode(text, bytes);
  if (!decoded && !bytes.empty()) return "a refused Base64 text left bytes behind";
  if (decoded) {
    std::string compact;
    for (char ch : text)
      if (!IsSpace(ch)) compact += ch;
    if (c::Base64Encode(bytes) != compact)
      return "a Base64 text decoded to bytes of another spelling";
  }

  const std::string plain = ironvale::StringCipher::Decrypt(text, pass);
  if (plain.empty()) return {};
  if (!decoded) return "text came out of a ciphertext that is not Base64";
  if (bytes.size() < 96 || (bytes.size() - 64) % 32 != 0)
    return "text came out of a ciphertext of the wrong length";
  if (plain.size() >= bytes.size() - 64) return "more text than the ciphertext can hold";
  if (!Utf8(plain)) return "a decryption gave text that is not UTF-8";
  return {};
}

}  // namespace fuzz

/*
 * Turns text into a self-contained Base64 string and back with a key derived from a pass phrase.
 * Encrypt puts the salt and the initialisation vector in front of the ciphertext, and TryDecrypt
 * finds them there by fixed offsets, so both must agree on the layout, the sizes and the iteration
 * count. Failures, including standard exceptions, come back as an empty text or false.
 */
#include "menus/StringCipher.h"

#include <cstdint>
#include <exception>
#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Rijndael.h"

namespace ironvale {

namespace {

// 256 / 8 = 32. One constant serves all four, so changing Keysize also moves the offsets, and
// texts already encrypted no longer decode.
constexpr size_t kBytes = StringCipher::Keysize / 8;  // salt, IV, key and block alike

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::vector<unsigned char>& s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = s[i];
    size_t extra;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xe0) == 0xc0) {
      extra = 1;
      cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2;
      cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The last byte needed is at i + extra: in a 3-byte text, a lead byte at 1 that wants 2 more
    // needs index 3 and is refused.
    if (i + extra >= s.size()) return false;  // truncated sequence
    for (size_t k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3f);
    }
    // Smallest code point for each count of extra bytes. The pair C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

// Wipes a key buffer when it goes out of scope, whichever way.
struct KeyBuffer {
  unsigned char bytes[kBytes] = {};
  ~KeyBuffer() { engine::crypto::Cleanse(bytes, sizeof bytes); }
};

}  // namespace

std::string StringCipher::Encrypt(const std::string& plainText, const std::string& passPhrase) {
  namespace c = engine::crypto;
  try {
    // Bytes 0 to 31 are the salt, 32 to 63 the vector.
    std::vector<unsigned char> out(2 * kBytes);
    if (!c::SecureRandomBytes(out.data(), out.size())) return {};  // salt, then IV
    KeyBuffer key;
    if (!c::Pbkdf2HmacSha1(passPhrase, out.data(), kBytes, DerivationIterations, key.bytes, kBytes))
      return {};
    const c::Rijndael cipher(key.bytes, kBytes, kBytes);
    const std::vector<unsigned char> body =
        c::CbcEncrypt(cipher, out.data() + kBytes,
                      reinterpret_cast<const unsigned char*>(plainText.data()), plainText.size());
    // Padding always adds at least one byte, so even an empty text has one block: 64 + 32 = 96
    // bytes in all.
    out.insert(out.end(), body.begin(), body.end());
    return c::Base64Encode(out);
  } catch (const std::exception&) {
    return {};
  }
}

std::string StringCipher::Decrypt(const std::string& cipherText, const std::string& passPhrase) {
  std::string plain;
  // The result can be ignored, as a failure leaves plain empty.
  TryDecrypt(cipherText, passPhrase, plain);
  return plain;
}

bool StringCipher::TryDecrypt(const std::string& cipherText, const std::string& passPhrase,
                              std::string& plainText) {
  namespace c = engine::crypto;
  plainText.clear();
  try {
    std::vector<unsigned char> all;
    if (!c::Base64Decode(cipherText, all)) return false;
    // The length test must come first: size_t is unsigned, and a shorter input would wrap in the
    // subtraction.
    if (all.size() < 3 * kBytes || (all.size() - 2 * kBytes) % kBytes != 0) return false;
    KeyBuffer key;
    if (!c::Pbkdf2HmacSha1(passPhrase, all.data(), kBytes, DerivationIterations, key.bytes, kBytes))
      return false;
    const c::Rijndael cipher(key.bytes, kBytes, kBytes);
    std::vector<unsigned char> plain;
    if (!c::CbcDecrypt(cipher, all.data() + kBytes, all.data() + 2 * kBytes,
                       all.size() - 2 * kBytes, plain))
      return false;
    const bool valid = IsValidUtf8(plain);
    if (valid) plainText.assign(plain.begin(), plain.end());
    // Wiped after the copy or the refusal, so the check and the assign must stay above.
    if (!plain.empty()) c::Cleanse(plain.data(), plain.size());
    return valid;
  } catch (const std::exception&) {
    plainText.clear();
    return false;
  }
}

}  // namespace ironvale

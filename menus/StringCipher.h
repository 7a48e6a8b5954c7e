#pragma once
// The privacy text's encryption. A text is one Base64 string; decoded, it is a
// 32-byte salt, a 32-byte initialisation vector, then the ciphertext. The key is 32
// bytes of PBKDF2-HMAC-SHA1 over the pass phrase and the salt (1000 iterations); the
// cipher is Rijndael with a 256-bit block and a 256-bit key, CBC, PKCS#7 padding;
// the plaintext is UTF-8.
#include <string>

namespace ironvale {

class StringCipher {
 public:
  static constexpr int Keysize = 256;  // bits: the key and the block
  static constexpr int DerivationIterations = 1000;

  // A fresh random salt and initialisation vector each call (the system's secure
  // random source). The game never encrypts; the content tool does. Empty when the
  // random source or the key derivation fails.
  static std::string Encrypt(const std::string& plainText, const std::string& passPhrase);

  // The plaintext, or the empty text on every failure: bad Base64, input shorter
  // than salt + IV + one block, ciphertext not a whole number of blocks, wrong pass
  // phrase, bad padding, plaintext that is not valid UTF-8.
  static std::string Decrypt(const std::string& cipherText, const std::string& passPhrase);
  // The same, telling a failure apart from an encrypted empty text. `plainText` is
  // empty after a failure: no partial text is ever handed out.
  static bool TryDecrypt(const std::string& cipherText, const std::string& passPhrase,
                         std::string& plainText);
};

}  // namespace ironvale

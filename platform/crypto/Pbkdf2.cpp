/*
 * Wraps libcrypto's key derivation, random bytes and wiping, taking size_t sizes and turning its
 * status codes into bool.
 */
#include "platform/crypto/Pbkdf2.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

namespace engine::crypto {

bool Pbkdf2HmacSha1(std::string_view passphrase, const unsigned char* salt, size_t saltSize,
                    int iterations, unsigned char* out, size_t outSize) {
  // The upper limits keep the casts to int below from changing a size.
  if (iterations < 1 || outSize == 0 || passphrase.size() > INT_MAX || saltSize > INT_MAX ||
      outSize > INT_MAX)
    return false;
  // An empty pass phrase is passed as "" rather than a null pointer.
  const char* pass = passphrase.empty() ? "" : passphrase.data();
  return PKCS5_PBKDF2_HMAC(pass, static_cast<int>(passphrase.size()), salt,
                           static_cast<int>(saltSize), iterations, EVP_sha1(),
                           static_cast<int>(outSize), out) == 1;
}

bool SecureRandomBytes(unsigned char* out, size_t size) {
  if (size > INT_MAX) return false;
  // RAND_bytes can also return 0 or -1, so the result is compared with 1; a plain truth test would
  // accept -1.
  return RAND_bytes(out, static_cast<int>(size)) == 1;
}

void Cleanse(void* data, size_t size) { OPENSSL_cleanse(data, size); }

}  // namespace engine::crypto

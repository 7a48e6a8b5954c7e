#pragma once
// Key derivation and secure random bytes, over OpenSSL's libcrypto.
#include <cstddef>
#include <string_view>

namespace engine::crypto {

// PBKDF2 (RFC 2898) with HMAC-SHA1: `outSize` bytes into `out`. False when the
// library refuses (iterations < 1, sizes out of range).
bool Pbkdf2HmacSha1(std::string_view passphrase, const unsigned char* salt, size_t saltSize,
                    int iterations, unsigned char* out, size_t outSize);

// Cryptographically secure random bytes (salts, initialisation vectors). These must
// not come from the engine's seedable game generator. False when the system's
// random source fails.
bool SecureRandomBytes(unsigned char* out, size_t size);

// Overwrites secret bytes in a way the compiler does not drop.
void Cleanse(void* data, size_t size);

}  // namespace engine::crypto

#pragma once
// The Rijndael block cipher as originally proposed: the block and the key are each
// 128, 160, 192, 224 or 256 bits, independently (AES is the 128-bit-block subset).
// No system library offers the larger blocks, so this is our own byte-oriented
// implementation; speed does not matter for the few kilobytes it handles.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::crypto {

class Rijndael {
 public:
  // True for 16, 20, 24, 28 and 32 bytes (block or key size).
  static bool ValidSize(size_t bytes);

  // Throws std::invalid_argument for a key or block size ValidSize refuses.
  Rijndael(const unsigned char* key, size_t keyBytes, size_t blockBytes);
  ~Rijndael();  // wipes the round keys
  Rijndael(const Rijndael&) = delete;
  Rijndael& operator=(const Rijndael&) = delete;

  size_t blockBytes() const { return nb_ * 4; }
  size_t keyBytes() const { return nk_ * 4; }
  int rounds() const { return rounds_; }

  // One block of blockBytes(); `in` and `out` may be the same buffer.
  void EncryptBlock(const unsigned char* in, unsigned char* out) const;
  void DecryptBlock(const unsigned char* in, unsigned char* out) const;

 private:
  size_t nb_;  // block size in 32-bit columns
  size_t nk_;  // key size in 32-bit words
  int rounds_;
  int shift_[4];                    // left rotation of each state row in ShiftRows
  std::vector<uint8_t> roundKeys_;  // (rounds + 1) blocks
};

// CBC mode with PKCS#7 padding (1..blockBytes bytes, each holding the pad length).
// `iv` is one block.
std::vector<unsigned char> CbcEncrypt(const Rijndael& cipher, const unsigned char* iv,
                                      const unsigned char* data, size_t size);
// False, with `out` cleared, when the size is not a positive multiple of the block
// or the padding is malformed (which a wrong key produces almost always).
bool CbcDecrypt(const Rijndael& cipher, const unsigned char* iv, const unsigned char* data,
                size_t size, std::vector<unsigned char>& out);

}  // namespace engine::crypto

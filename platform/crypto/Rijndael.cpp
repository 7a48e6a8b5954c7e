/*
 * Implements the Rijndael block cipher for keys and blocks of 16 to 32 bytes, and CBC mode with
 * padding on top of it. The constructor expands the key once into a schedule that both block
 * directions read, encryption from front to back and decryption from back to front. The
 * substitution tables are computed on first use and shared by all instances. The CBC functions
 * split the data into blocks, chain each with the ciphertext before it, and add or check the
 * padding.
 */
#include "platform/crypto/Rijndael.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/crypto/Pbkdf2.h"

namespace engine::crypto {

namespace {

// Multiplication by x in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
uint8_t XTime(uint8_t b) { return static_cast<uint8_t>((b << 1) ^ ((b & 0x80) ? 0x1b : 0x00)); }

// Shift-and-add multiplication in the same field: a is doubled for each bit of b and added by XOR
// where the bit is set. Mul(0x80, 3) is 0x80 ^ 0x1b = 0x9b.
uint8_t Mul(uint8_t a, uint8_t b) {
  uint8_t r = 0;
  while (b) {
    if (b & 1) r ^= a;
    a = XTime(a);
    b >>= 1;
  }
  return r;
}

uint8_t RotL8(uint8_t b, int n) { return static_cast<uint8_t>((b << n) | (b >> (8 - n))); }

// The S-box built from its definition (multiplicative inverse, then the affine
// map), so there is no hand-typed table to get wrong.
struct SBoxes {
  uint8_t fwd[256];
  uint8_t inv[256];
  SBoxes() {
    uint8_t exp[255];
    uint8_t logt[256] = {};
    uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {  // 3 generates the multiplicative group
      exp[i] = x;
      logt[x] = static_cast<uint8_t>(i);
      x = static_cast<uint8_t>(x ^ XTime(x));
    }
    for (int a = 0; a < 256; ++a) {
      // Zero has no inverse and maps to itself, so fwd[0] is 0x63. The remainder matters for a =
      // 1, whose logarithm is 0: without it the index would be 255, one past the end of exp.
      const uint8_t invA = a == 0 ? 0 : exp[(255 - logt[a]) % 255];
      const uint8_t s = static_cast<uint8_t>(invA ^ RotL8(invA, 1) ^ RotL8(invA, 2) ^
                                             RotL8(invA, 3) ^ RotL8(invA, 4) ^ 0x63);
      fwd[a] = s;
      inv[s] = static_cast<uint8_t>(a);
    }
  }
};

const SBoxes& Boxes() {
  // Built on the first call; the language makes this initialisation happen once even when threads
  // race to it.
  static const SBoxes boxes;
  return boxes;
}

constexpr size_t kMaxBlock = 32;

}  // namespace

bool Rijndael::ValidSize(size_t bytes) { return bytes >= 16 && bytes <= 32 && bytes % 4 == 0; }

Rijndael::Rijndael(const unsigned char* key, size_t keyBytes, size_t blockBytes) {
  if (!ValidSize(keyBytes) || !ValidSize(blockBytes))
    throw std::invalid_argument("Rijndael key and block sizes are 16, 20, 24, 28 or 32 bytes");
  nk_ = keyBytes / 4;
  nb_ = blockBytes / 4;
  // The larger of key and block sets the round count: 16-byte key and block give 10 rounds, a
  // 32-byte size in either gives 14.
  rounds_ = static_cast<int>(std::max(nk_, nb_)) + 6;
  // Row rotations: 1, 2, 3 up to six columns; 1, 2, 4 for seven; 1, 3, 4 for eight.
  shift_[0] = 0;
  shift_[1] = 1;
  shift_[2] = nb_ == 8 ? 3 : 2;
  shift_[3] = nb_ >= 7 ? 4 : 3;

  const SBoxes& sb = Boxes();
  // One block-sized round key goes in before the first round and one after each round. With
  // 16-byte key and block that is 4 * 11 = 44 words, or 176 bytes, so the key itself always fits
  // at the front.
  const size_t words = nb_ * static_cast<size_t>(rounds_ + 1);
  roundKeys_.assign(words * 4, 0);
  std::memcpy(roundKeys_.data(), key, keyBytes);
  uint8_t rcon = 1;
  for (size_t i = nk_; i < words; ++i) {
    uint8_t t[4];
    std::memcpy(t, &roundKeys_[(i - 1) * 4], 4);
    if (i % nk_ == 0) {
      // Saved because t[0] is overwritten before the rotation needs it for t[3].
      const uint8_t first = t[0];  // RotWord, SubWord, round constant
      t[0] = static_cast<uint8_t>(sb.fwd[t[1]] ^ rcon);
      t[1] = sb.fwd[t[2]];
      t[2] = sb.fwd[t[3]];
      t[3] = sb.fwd[first];
      rcon = XTime(rcon);
    } else if (nk_ > 6 && i % nk_ == 4) {
      // Keys of 28 and 32 bytes get an extra substitution in the middle of each key-length group
      // of words.
      for (uint8_t& b : t) b = sb.fwd[b];
    }
    for (int k = 0; k < 4; ++k)
      roundKeys_[i * 4 + k] = static_cast<uint8_t>(roundKeys_[(i - nk_) * 4 + k] ^ t[k]);
  }
}

Rijndael::~Rijndael() { Cleanse(roundKeys_.data(), roundKeys_.size()); }

// The state is column-major, as the block's bytes arrive: byte r + 4c is row r of
// column c.
void Rijndael::EncryptBlock(const unsigned char* in, unsigned char* out) const {
  const SBoxes& sb = Boxes();
  const size_t n = blockBytes();
  // All work happens in these local buffers and out is written last, so in and out may be the same
  // block. CbcEncrypt relies on that.
  uint8_t s[kMaxBlock], tmp[kMaxBlock];
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<uint8_t>(in[i] ^ roundKeys_[i]);
  for (int round = 1; round <= rounds_; ++round) {
    for (size_t i = 0; i < n; ++i) s[i] = sb.fwd[s[i]];  // SubBytes
    for (size_t r = 0; r < 4; ++r)                       // ShiftRows
      for (size_t c = 0; c < nb_; ++c) tmp[r + 4 * c] = s[r + 4 * ((c + shift_[r]) % nb_)];
    if (round != rounds_) {  // MixColumns, skipped in the last round
      for (size_t c = 0; c < nb_; ++c) {
        const uint8_t* a = &tmp[4 * c];
        uint8_t* o = &s[4 * c];
        o[0] = static_cast<uint8_t>(XTime(a[0]) ^ (XTime(a[1]) ^ a[1]) ^ a[2] ^ a[3]);
        o[1] = static_cast<uint8_t>(a[0] ^ XTime(a[1]) ^ (XTime(a[2]) ^ a[2]) ^ a[3]);
        o[2] = static_cast<uint8_t>(a[0] ^ a[1] ^ XTime(a[2]) ^ (XTime(a[3]) ^ a[3]));
        o[3] = static_cast<uint8_t>((XTime(a[0]) ^ a[0]) ^ a[1] ^ a[2] ^ XTime(a[3]));
      }
    } else {
      // Brings the shifted bytes back into s, where the key addition below expects them in every
      // round.
      std::memcpy(s, tmp, n);
    }
    const uint8_t* k = &roundKeys_[static_cast<size_t>(round) * n];
    for (size_t i = 0; i < n; ++i) s[i] ^= k[i];
  }
  std::memcpy(out, s, n);
  Cleanse(s, sizeof s);
  Cleanse(tmp, sizeof tmp);
}

// Undoes EncryptBlock step by step in reverse. The round key is removed before InvMixColumns,
// which lets the encryption schedule serve unchanged.
void Rijndael::DecryptBlock(const unsigned char* in, unsigned char* out) const {
  const SBoxes& sb = Boxes();
  const size_t n = blockBytes();
  uint8_t s[kMaxBlock], tmp[kMaxBlock];
  const uint8_t* last = &roundKeys_[static_cast<size_t>(rounds_) * n];
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<uint8_t>(in[i] ^ last[i]);
  for (int round = rounds_ - 1; round >= 0; --round) {
    for (size_t r = 0; r < 4; ++r)  // InvShiftRows
      for (size_t c = 0; c < nb_; ++c) tmp[r + 4 * ((c + shift_[r]) % nb_)] = s[r + 4 * c];
    for (size_t i = 0; i < n; ++i) tmp[i] = sb.inv[tmp[i]];  // InvSubBytes
    const uint8_t* k = &roundKeys_[static_cast<size_t>(round) * n];
    for (size_t i = 0; i < n; ++i) tmp[i] ^= k[i];
    if (round != 0) {  // InvMixColumns
      for (size_t c = 0; c < nb_; ++c) {
        const uint8_t* a = &tmp[4 * c];
        uint8_t* o = &s[4 * c];
        // These factors form the inverse of the 2, 3, 1, 1 matrix used in encryption.
        o[0] = static_cast<uint8_t>(Mul(a[0], 14) ^ Mul(a[1], 11) ^ Mul(a[2], 13) ^ Mul(a[3], 9));
        o[1] = static_cast<uint8_t>(Mul(a[0], 9) ^ Mul(a[1], 14) ^ Mul(a[2], 11) ^ Mul(a[3], 13));
        o[2] = static_cast<uint8_t>(Mul(a[0], 13) ^ Mul(a[1], 9) ^ Mul(a[2], 14) ^ Mul(a[3], 11));
        o[3] = static_cast<uint8_t>(Mul(a[0], 11) ^ Mul(a[1], 13) ^ Mul(a[2], 9) ^ Mul(a[3], 14));
      }
    } else {
      std::memcpy(s, tmp, n);
    }
  }
  std::memcpy(out, s, n);
  Cleanse(s, sizeof s);
  Cleanse(tmp, sizeof tmp);
}

std::vector<unsigned char> CbcEncrypt(const Rijndael& cipher, const unsigned char* iv,
                                      const unsigned char* data, size_t size) {
  const size_t n = cipher.blockBytes();
  // The padding is never empty, so its last byte always tells its length. With 16-byte blocks, 20
  // bytes get 12 more, and 32 bytes get 16 more.
  const size_t pad = n - size % n;  // a full block of padding when already aligned
  std::vector<unsigned char> out(size + pad);
  if (size) std::memcpy(out.data(), data, size);
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(size), out.end(),
            static_cast<unsigned char>(pad));
  // The iv must hold one full block. After the first block, prev points at ciphertext inside out,
  // which is not resized during the loop.
  const unsigned char* prev = iv;
  for (size_t off = 0; off < out.size(); off += n) {
    for (size_t i = 0; i < n; ++i) out[off + i] ^= prev[i];
    cipher.EncryptBlock(&out[off], &out[off]);
    prev = &out[off];
  }
  return out;
}

bool CbcDecrypt(const Rijndael& cipher, const unsigned char* iv, const unsigned char* data,
                size_t size, std::vector<unsigned char>& out) {
  // Clearing comes first, so data must not point into out. The chaining below also reads the
  // previous ciphertext block from data after its plaintext has been written.
  out.clear();
  const size_t n = cipher.blockBytes();
  if (size == 0 || size % n != 0) return false;
  out.resize(size);
  const unsigned char* prev = iv;
  for (size_t off = 0; off < size; off += n) {
    cipher.DecryptBlock(data + off, &out[off]);
    for (size_t i = 0; i < n; ++i) out[off + i] ^= prev[i];
    prev = data + off;
  }
  // Check every pad byte before deciding, so the answer does not depend on where
  // the first bad byte sits.
  const size_t pad = out.back();
  unsigned bad = (pad == 0 || pad > n) ? 1u : 0u;
  // The count is kept between 1 and n, so a bad last byte such as 200 cannot send the loop outside
  // the final block.
  const size_t checked = std::min(pad == 0 ? size_t{1} : pad, n);
  for (size_t i = 0; i < checked; ++i) bad |= (out[size - 1 - i] != pad) ? 1u : 0u;
  if (bad) {
    Cleanse(out.data(), out.size());
    out.clear();
    return false;
  }
  // A message that was all padding succeeds with an empty out, so the return value, not the size,
  // tells failure.
  out.resize(size - pad);
  return true;
}

}  // namespace engine::crypto

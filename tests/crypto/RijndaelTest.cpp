#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/crypto/Rijndael.h"
#include "tests/crypto/CryptoTestUtil.h"

namespace {

using crypto_test::Hex;
using crypto_test::ToHex;
using engine::crypto::CbcDecrypt;
using engine::crypto::CbcEncrypt;
using engine::crypto::Rijndael;

struct Vector {
  const char* what;
  const char* key;
  const char* plain;
  const char* cipher;
};

std::string EncryptHex(const Vector& v) {
  auto key = Hex(v.key);
  auto pt = Hex(v.plain);
  Rijndael r(key.data(), key.size(), pt.size());
  std::vector<unsigned char> out(pt.size());
  r.EncryptBlock(pt.data(), out.data());
  return ToHex(out);
}

std::string DecryptHex(const Vector& v) {
  auto key = Hex(v.key);
  auto ct = Hex(v.cipher);
  Rijndael r(key.data(), key.size(), ct.size());
  std::vector<unsigned char> out(ct.size());
  r.DecryptBlock(ct.data(), out.data());
  return ToHex(out);
}

// Published known-answer values for the 128-bit block: FIPS-197 appendices B and C,
// the all-zero key and block, the first variable-key and variable-text entries of the
// original submission's tables, and the 128-bit-block results for the 160- and
// 224-bit keys (which only the original cipher has) with the appendix B key and
// plaintext extended to 256 bits.
const Vector kBlock128[] = {
    {"FIPS-197 B", "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
     "3925841d02dc09fbdc118597196a0b32"},
    {"FIPS-197 C.1", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"FIPS-197 C.2", "000102030405060708090a0b0c0d0e0f1011121314151617",
     "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"FIPS-197 C.3", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    {"zero 128", "00000000000000000000000000000000", "00000000000000000000000000000000",
     "66e94bd4ef8a2c3b884cfa59ca342b2e"},
    {"zero 192", "000000000000000000000000000000000000000000000000",
     "00000000000000000000000000000000", "aae06992acbf52a3e8f4a96ec9300bd7"},
    {"zero 256", "0000000000000000000000000000000000000000000000000000000000000000",
     "00000000000000000000000000000000", "dc95c078a2408989ad48a21492842087"},
    {"variable key 128 #1", "80000000000000000000000000000000", "00000000000000000000000000000000",
     "0edd33d3c621e546455bd8ba1418bec8"},
    {"variable key 192 #1", "800000000000000000000000000000000000000000000000",
     "00000000000000000000000000000000", "de885dc87f5a92594082d02cc1e1b42c"},
    {"variable key 256 #1", "8000000000000000000000000000000000000000000000000000000000000000",
     "00000000000000000000000000000000", "e35a6dcb19b201a01ebcfa8aa22b5759"},
    {"variable text 128 #1", "00000000000000000000000000000000", "80000000000000000000000000000000",
     "3ad78e726c1ec02b7ebfe92b23d9ec34"},
    {"variable text 192 #1", "000000000000000000000000000000000000000000000000",
     "80000000000000000000000000000000", "6cd02513e8d4dc986b4afe087a60bd0c"},
    {"variable text 256 #1", "0000000000000000000000000000000000000000000000000000000000000000",
     "80000000000000000000000000000000", "ddc6bf790c15760d8d9aeb6f9a75fd4e"},
    {"key 160", "2b7e151628aed2a6abf7158809cf4f3c762e7160", "3243f6a8885a308d313198a2e0370734",
     "231d844639b31b412211cfe93712b880"},
    {"key 224", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d90",
     "3243f6a8885a308d313198a2e0370734", "8faa8fe4dee9eb17caa4797502fc9d3f"},
    {"key 256 (extended B)", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
     "3243f6a8885a308d313198a2e0370734", "1a6e6c2c662e7da6501ffb62bc9e93f3"},
};

TEST(RijndaelTest, Block128MatchesPublishedValues) {
  for (const Vector& v : kBlock128) {
    EXPECT_EQ(EncryptHex(v), v.cipher) << v.what;
    EXPECT_EQ(DecryptHex(v), v.plain) << v.what;
  }
}

// 256-bit blocks (what the privacy text uses). These values were produced by this
// implementation after the 128-bit block checks above passed, and pin the shipped
// content's format: the 256-bit block differs from the 128-bit one only in the row
// rotations (1, 3, 4), the round count (14) and the longer key schedule.
const Vector kBlock256[] = {
    {"extended B, key 256", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
    {"extended B, key 128", "2b7e151628aed2a6abf7158809cf4f3c",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "7d15479076b69a46ffb3b3beae97ad8313f622f67fedb487de9f06b9ed9c8f19"},
    {"zero 256/256", "0000000000000000000000000000000000000000000000000000000000000000",
     "0000000000000000000000000000000000000000000000000000000000000000",
     "c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3"},
    {"variable text 256/256 #1", "0000000000000000000000000000000000000000000000000000000000000000",
     "8000000000000000000000000000000000000000000000000000000000000000",
     "159a08e46e616e6e9978502010daff922eb362e77dcaaf02eaeb7354eb8b8dba"},
};

TEST(RijndaelTest, Block256KeepsItsValues) {
  for (const Vector& v : kBlock256) {
    EXPECT_EQ(EncryptHex(v), v.cipher) << v.what;
    EXPECT_EQ(DecryptHex(v), v.plain) << v.what;
  }
}

TEST(RijndaelTest, RoundCountFollowsTheLargerOfBlockAndKey) {
  unsigned char key[32] = {};
  struct Case {
    size_t key, block;
    int rounds;
  } cases[] = {{16, 16, 10}, {24, 16, 12}, {32, 16, 14}, {16, 24, 12},
               {16, 32, 14}, {32, 24, 14}, {20, 28, 13}};
  for (auto c : cases) EXPECT_EQ(Rijndael(key, c.key, c.block).rounds(), c.rounds);
}

// Every block and key size decrypts what it encrypted, and the block size matters:
// the first 16 bytes of a 256-bit block's result are not the 128-bit result.
TEST(RijndaelTest, EverySizeRoundTripsAndSizesDiffer) {
  std::vector<unsigned char> key(32), block(32);
  for (size_t i = 0; i < 32; ++i) {
    key[i] = static_cast<unsigned char>(i * 37 + 11);
    block[i] = static_cast<unsigned char>(i * 101 + 7);
  }
  for (size_t kb = 16; kb <= 32; kb += 4) {
    std::vector<std::string> firstBytes;
    for (size_t bb = 16; bb <= 32; bb += 4) {
      Rijndael r(key.data(), kb, bb);
      std::vector<unsigned char> ct(bb), back(bb);
      r.EncryptBlock(block.data(), ct.data());
      r.DecryptBlock(ct.data(), back.data());
      EXPECT_EQ(ToHex(back), ToHex(block.data(), bb)) << "key " << kb << " block " << bb;
      EXPECT_NE(ToHex(ct), ToHex(block.data(), bb));
      firstBytes.push_back(ToHex(ct.data(), 16));
    }
    for (size_t i = 1; i < firstBytes.size(); ++i) EXPECT_NE(firstBytes[i], firstBytes[0]);
  }
}

TEST(RijndaelTest, RefusesOtherSizes) {
  unsigned char key[40] = {};
  for (size_t bad : {0u, 8u, 15u, 17u, 18u, 36u}) {
    EXPECT_THROW(Rijndael(key, bad, 32), std::invalid_argument) << bad;
    EXPECT_THROW(Rijndael(key, 32, bad), std::invalid_argument) << bad;
  }
}

TEST(RijndaelTest, CbcPadsEveryLengthAndUnpadsIt) {
  auto key = Hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  std::vector<unsigned char> iv(32, 0xa5);
  Rijndael r(key.data(), 32, 32);
  for (size_t len : {0u, 1u, 31u, 32u, 33u, 64u, 100u}) {
    std::vector<unsigned char> plain(len);
    for (size_t i = 0; i < len; ++i) plain[i] = static_cast<unsigned char>(i);
    auto ct = CbcEncrypt(r, iv.data(), plain.data(), plain.size());
    EXPECT_EQ(ct.size(), (len / 32 + 1) * 32) << len;  // a whole block of padding when aligned
    std::vector<unsigned char> back;
    ASSERT_TRUE(CbcDecrypt(r, iv.data(), ct.data(), ct.size(), back)) << len;
    EXPECT_EQ(back, plain);
  }
}

// CBC chains the blocks: two equal plaintext blocks give different ciphertext
// blocks, and the first block is the raw cipher of plaintext XOR IV.
TEST(RijndaelTest, CbcChainsFromTheIv) {
  auto key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
  auto iv = Hex("000102030405060708090a0b0c0d0e0f");
  Rijndael r(key.data(), 16, 16);
  // NIST SP 800-38A F.2.1, first two blocks of CBC-AES128.
  auto plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
  auto ct = CbcEncrypt(r, iv.data(), plain.data(), plain.size());
  EXPECT_EQ(ToHex(ct.data(), 32),
            "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
}

TEST(RijndaelTest, CbcDecryptRefusesBadLengthsAndPadding) {
  auto key = Hex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  std::vector<unsigned char> iv(32, 0);
  Rijndael r(key.data(), 32, 32);
  std::vector<unsigned char> out{1, 2, 3};
  EXPECT_FALSE(CbcDecrypt(r, iv.data(), nullptr, 0, out));
  EXPECT_TRUE(out.empty());
  std::vector<unsigned char> odd(33, 0);
  EXPECT_FALSE(CbcDecrypt(r, iv.data(), odd.data(), odd.size(), out));

  // Blocks whose decryption ends in each kind of bad padding.
  auto encryptRaw = [&](std::vector<unsigned char> block) {
    for (size_t i = 0; i < 32; ++i) block[i] ^= iv[i];
    r.EncryptBlock(block.data(), block.data());
    return block;
  };
  std::vector<unsigned char> zeroPad(32, 7);
  zeroPad[31] = 0;
  std::vector<unsigned char> tooLong(32, 33);
  std::vector<unsigned char> mixed(32, 4);
  mixed[29] = 5;  // the last four bytes should all be 4
  std::vector<unsigned char> good(32, 9);
  good[31] = 1;
  for (auto* bad : {&zeroPad, &tooLong, &mixed}) {
    auto ct = encryptRaw(*bad);
    EXPECT_FALSE(CbcDecrypt(r, iv.data(), ct.data(), ct.size(), out));
    EXPECT_TRUE(out.empty());
  }
  auto ct = encryptRaw(good);
  ASSERT_TRUE(CbcDecrypt(r, iv.data(), ct.data(), ct.size(), out));
  EXPECT_EQ(out.size(), 31u);
}

}  // namespace

/*
 * Tests StringCipher both against texts assembled by hand and against its own output. BuildRaw
 * puts salt, IV and chained ciphertext together from fixed bytes, so Decrypt can be checked
 * without relying on Encrypt; Pkcs7 prepares the padded blocks it takes. The tests go from that
 * plain layout, through Encrypt and back, to a table of damaged inputs that must decrypt to the
 * empty string.
 */
#include <gtest/gtest.h>

#include "menus/StringCipher.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Rijndael.h"

namespace {

using ironvale::StringCipher;
namespace c = engine::crypto;

const std::string kPass = "Test-Pass-16char";

std::vector<unsigned char> Bytes(size_t n, unsigned char first) {
  std::vector<unsigned char> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(first + i);
  return v;
}

// Builds a text the way the format describes, from a chosen salt and IV and raw
// padded plaintext blocks, independently of StringCipher::Encrypt.
std::string BuildRaw(const std::string& pass, std::vector<unsigned char> padded,
                     size_t dropBytes = 0) {
  // Salt 0..31 and IV 32..63 are fixed and share no byte value, so mixing the two up changes the
  // result.
  auto salt = Bytes(32, 0);
  auto iv = Bytes(32, 32);
  unsigned char key[32];
  c::Pbkdf2HmacSha1(pass, salt.data(), salt.size(), 1000, key, 32);
  // Blocks are 32 bytes here, not the 16 of AES, which is why the IV is 32 bytes long and the loop
  // steps by 32.
  c::Rijndael r(key, 32, 32);
  std::vector<unsigned char> prev = iv;
  // The input length must be a multiple of 32, since each pass reads and writes a whole block.
  for (size_t off = 0; off < padded.size(); off += 32) {
    // CBC chaining: each block is XORed with the ciphertext before it, the first one with the IV,
    // and then encrypted in place.
    for (size_t i = 0; i < 32; ++i) padded[off + i] ^= prev[i];
    r.EncryptBlock(&padded[off], &padded[off]);
    prev.assign(padded.begin() + off, padded.begin() + off + 32);
  }
  std::vector<unsigned char> all = salt;
  all.insert(all.end(), iv.begin(), iv.end());
  // Bytes are dropped after encryption, so the cut damages only the ciphertext's length: 64 bytes
  // less 16 leaves 48, a block and a half.
  all.insert(all.end(), padded.begin(), padded.end() - dropBytes);
  return c::Base64Encode(all);
}

std::vector<unsigned char> Pkcs7(const std::string& s) {
  std::vector<unsigned char> v(s.begin(), s.end());
  // The pad runs from 1 to 32 and is never 0: 40 characters get 24 bytes, and exactly 32 get a
  // whole extra block.
  const size_t pad = 32 - v.size() % 32;
  v.insert(v.end(), pad, static_cast<unsigned char>(pad));
  return v;
}

TEST(StringCipherTest, DecryptsTheDescribedLayout) {
  EXPECT_EQ(StringCipher::Decrypt(BuildRaw(kPass, Pkcs7("Hello, privacy.")), kPass),
            "Hello, privacy.");
  // Forty characters pad to 64 bytes, so the second block checks chaining on ciphertext and not
  // just on the IV.
  const std::string twoBlocks(40, 'x');
  EXPECT_EQ(StringCipher::Decrypt(BuildRaw(kPass, Pkcs7(twoBlocks)), kPass), twoBlocks);
}

TEST(StringCipherTest, RoundTripsWithAFreshSaltAndIvEachTime) {
  const std::string texts[] = {"a", "Privacy policy\n\nLine two.\n",
                               "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae", std::string(32, 'p'),
                               std::string(1000, 'q')};
  for (const std::string& t : texts) {
    const std::string a = StringCipher::Encrypt(t, kPass);
    const std::string b = StringCipher::Encrypt(t, kPass);
    EXPECT_NE(a, b);
    EXPECT_EQ(StringCipher::Decrypt(a, kPass), t);
    std::vector<unsigned char> raw;
    ASSERT_TRUE(c::Base64Decode(a, raw));
    // One character gives 64 + 32 = 96 bytes, 32 characters give 128, and 1000 give 64 + 1024 =
    // 1088.
    EXPECT_EQ(raw.size(), 64 + (t.size() / 32 + 1) * 32);  // salt, IV, padded text
    std::vector<unsigned char> rawB;
    ASSERT_TRUE(c::Base64Decode(b, rawB));
    // Salt and IV are compared separately, because a fresh value for either one alone would
    // already make the two texts differ.
    EXPECT_NE(std::vector<unsigned char>(raw.begin(), raw.begin() + 32),
              std::vector<unsigned char>(rawB.begin(), rawB.begin() + 32));
    EXPECT_NE(std::vector<unsigned char>(raw.begin() + 32, raw.begin() + 64),
              std::vector<unsigned char>(rawB.begin() + 32, rawB.begin() + 64));
  }
}

TEST(StringCipherTest, EveryFailureGivesTheEmptyText) {
  std::vector<unsigned char> badPad = Pkcs7("Hello");
  badPad.back() = 0;  // a pad length of zero
  std::vector<unsigned char> longPad(32, 'x');
  longPad.back() = 33;  // longer than a block
  std::vector<unsigned char> unevenPad = Pkcs7("Hello");
  // "Hello" is padded with 27 bytes of 27; the last byte still claims 27, but the one before it no
  // longer matches.
  unevenPad[30] = 1;  // the pad bytes disagree
  const std::string good = BuildRaw(kPass, Pkcs7("Hello"));
  const std::string sixtyFour = c::Base64Encode(Bytes(64, 0));

  // The pad and UTF-8 rows are encrypted correctly under the right pass phrase, so only the checks
  // made after decryption can turn them down.
  struct Case {
    const char* what;
    std::string text, pass;
  } cases[] = {
      {"empty text", "", kPass},
      {"not Base64", "this is not base64!", kPass},
      {"truncated Base64", good.substr(0, good.size() - 1), kPass},
      {"salt and IV only", sixtyFour, kPass},
      {"shorter than the salt", c::Base64Encode(Bytes(20, 0)), kPass},
      {"ciphertext not whole blocks",
       BuildRaw(kPass, Pkcs7("Hello world, two blocks long......."), 16), kPass},
      {"wrong pass phrase", good, "Wrong-Pass-16chr"},
      {"empty pass phrase", good, ""},
      {"pad length zero", BuildRaw(kPass, badPad), kPass},
      {"pad longer than a block", BuildRaw(kPass, longPad), kPass},
      {"pad bytes disagree", BuildRaw(kPass, unevenPad), kPass},
      {"invalid UTF-8 byte", BuildRaw(kPass, Pkcs7("ab\xff")), kPass},
      {"overlong UTF-8", BuildRaw(kPass, Pkcs7("\xc0\xaf")), kPass},
      {"UTF-8 surrogate", BuildRaw(kPass, Pkcs7("\xed\xa0\x80")), kPass},
      {"truncated UTF-8", BuildRaw(kPass, Pkcs7("x\xe2\x82")), kPass},
      {"above U+10FFFF", BuildRaw(kPass, Pkcs7("\xf4\x90\x80\x80")), kPass},
  };
  // Without this, a Decrypt that returned the empty text for everything would pass the whole
  // table.
  ASSERT_EQ(StringCipher::Decrypt(good, kPass), "Hello");  // the table's baseline works
  for (const Case& k : cases) EXPECT_EQ(StringCipher::Decrypt(k.text, k.pass), "") << k.what;
}

}  // namespace

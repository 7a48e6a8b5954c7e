/*
 * Checks key derivation against published answers by filling a buffer of each case's length and
 * comparing it as hex, then checks a refused iteration count and the random byte source.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Pbkdf2.h"
#include "tests/crypto/CryptoTestUtil.h"

namespace {

using crypto_test::ToHex;
using engine::crypto::Pbkdf2HmacSha1;

// RFC 6070 test vectors for PBKDF2-HMAC-SHA1.
TEST(Pbkdf2Test, MatchesRfc6070) {
  // The explicit lengths 9 and 5 keep the NUL bytes, where a plain literal would end at "pass".
  // The 25-byte case exceeds one 20-byte SHA-1 output, so it needs a second block cut to 5 bytes.
  struct Case {
    std::string pass, salt;
    int iterations;
    size_t size;
    const char* expected;
  } cases[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
       "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> out(c.size);
    ASSERT_TRUE(Pbkdf2HmacSha1(c.pass, reinterpret_cast<const unsigned char*>(c.salt.data()),
                               c.salt.size(), c.iterations, out.data(), out.size()));
    EXPECT_EQ(ToHex(out), c.expected) << c.pass << " " << c.iterations;
  }
}

TEST(Pbkdf2Test, RefusesZeroIterations) {
  unsigned char out[32];
  EXPECT_FALSE(Pbkdf2HmacSha1("p", reinterpret_cast<const unsigned char*>("s"), 1, 0, out, 32));
}

TEST(Pbkdf2Test, SecureRandomBytesDiffer) {
  unsigned char a[32] = {}, b[32] = {};
  ASSERT_TRUE(engine::crypto::SecureRandomBytes(a, sizeof a));
  ASSERT_TRUE(engine::crypto::SecureRandomBytes(b, sizeof b));
  // Two equal 32-byte draws are practically impossible from a working source.
  EXPECT_NE(ToHex(a, 32), ToHex(b, 32));
}

}  // namespace

// Damaged or hostile privacy texts: every one gives the empty text and exactly one
// generic error line, never a part of the text and never a hint of what failed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "menus/AGameUtils.h"
#include "menus/StringCipher.h"
#include "platform/Log.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Rijndael.h"

namespace {

namespace c = engine::crypto;
using Bytes = std::vector<unsigned char>;
using ironvale::AGameUtils;

const std::string kPass = "Hostile-Pass-16c";
const std::string kPlain =
    "Privacy policy: progress stays on this device. Nothing else is kept here.";  // 3 blocks

// salt | IV | CBC body, from fixed salt and IV and the given padded plaintext.
Bytes Layout(const std::string& pass, Bytes padded) {
  Bytes salt(32), iv(32);
  for (int i = 0; i < 32; ++i) salt[i] = static_cast<unsigned char>(7 * i + 1);
  for (int i = 0; i < 32; ++i) iv[i] = static_cast<unsigned char>(11 * i + 3);
  unsigned char key[32];
  c::Pbkdf2HmacSha1(pass, salt.data(), salt.size(), 1000, key, 32);
  const c::Rijndael r(key, 32, 32);
  Bytes prev = iv;
  for (size_t off = 0; off < padded.size(); off += 32) {
    for (size_t i = 0; i < 32; ++i) padded[off + i] ^= prev[i];
    r.EncryptBlock(&padded[off], &padded[off]);
    prev.assign(padded.begin() + off, padded.begin() + off + 32);
  }
  Bytes all = salt;
  all.insert(all.end(), iv.begin(), iv.end());
  all.insert(all.end(), padded.begin(), padded.end());
  return all;
}

Bytes Padded(const std::string& s, int padValue = -1) {
  Bytes v(s.begin(), s.end());
  const size_t pad = 32 - v.size() % 32;
  v.insert(v.end(), pad, static_cast<unsigned char>(padValue < 0 ? pad : padValue));
  return v;
}

std::string Text(const Bytes& b) { return c::Base64Encode(b); }

void RequireLayout(const std::string& a, const std::string& b) {
  if (a != b) throw std::logic_error("fixture layout changed: " + a + " != " + b);
}

Bytes Flip(Bytes b, size_t at) {
  b.at(at) ^= 0x01;
  return b;
}

struct HostileCase {
  std::string what;
  std::string text;
  std::string pass = kPass;
};

std::vector<HostileCase> HostileTexts() {
  const Bytes good = Layout(kPass, Padded(kPlain));
  const std::string goodText = Text(good);
  const size_t body = 64, last = good.size() - 32;
  std::vector<HostileCase> v;
  // Base64 itself.
  v.push_back({"a character outside the alphabet", "!" + goodText.substr(1)});
  v.push_back({"a character outside the alphabet at the end",
               goodText.substr(0, goodText.size() - 1) + "*"});
  v.push_back({"the URL-safe alphabet", [&] {
                 std::string t = goodText;
                 for (char& ch : t) ch = ch == '+' ? '-' : ch == '/' ? '_' : ch;
                 return t.find_first_of("-_") == std::string::npos ? "-" + t.substr(1) : t;
               }()});
  v.push_back({"a NUL inside", goodText.substr(0, 8) + std::string(1, '\0') + goodText.substr(9)});
  v.push_back({"a byte above ASCII", goodText.substr(0, 8) + "\xc3\xa9" + goodText.substr(10)});
  v.push_back({"padding in the middle", goodText.substr(0, 6) + "==" + goodText.substr(8)});
  v.push_back({"one character short", goodText.substr(0, goodText.size() - 1)});
  v.push_back({"one character over", goodText + "A"});
  // 160 bytes end "?==" in Base64: the character before the padding carries two
  // data bits and four pad bits, which must be zero.
  std::string padBits = goodText;
  RequireLayout(padBits.substr(padBits.size() - 2), "==");
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  char& ch = padBits[padBits.size() - 3];
  ch = alphabet[alphabet.find(ch) | 1];
  v.push_back({"non-zero pad bits", padBits});
  v.push_back({"three pad characters", goodText.substr(0, goodText.size() - 4) + "A==="});
  // Lengths.
  v.push_back({"empty", ""});
  v.push_back({"white space only", " \n\t "});
  v.push_back({"salt only", Text(Bytes(good.begin(), good.begin() + 32))});
  v.push_back({"salt and IV, no body", Text(Bytes(good.begin(), good.begin() + 64))});
  v.push_back({"one byte short of a block", Text(Bytes(good.begin(), good.end() - 1))});
  Bytes longer = good;
  longer.push_back(0x42);
  v.push_back({"one byte past a block", Text(longer)});
  v.push_back({"half a block short", Text(Bytes(good.begin(), good.end() - 16))});
  v.push_back({"the last block missing", Text(Bytes(good.begin(), good.end() - 32))});
  v.push_back({"an extra block of zeros", [&] {
                 Bytes b = good;
                 b.insert(b.end(), 32, 0);
                 return Text(b);
               }()});
  // Padding.
  v.push_back({"pad bytes 0", Text(Layout(kPass, Padded(kPlain, 0)))});
  v.push_back({"pad bytes 33", Text(Layout(kPass, Padded(kPlain, 33)))});
  v.push_back({"pad bytes 255", Text(Layout(kPass, Padded(kPlain, 255)))});
  Bytes uneven = Padded(kPlain);
  uneven[uneven.size() - 2] ^= 0x01;
  v.push_back({"pad bytes that disagree", Text(Layout(kPass, uneven))});
  Bytes fullBlock = Padded(std::string(64, 'p'));  // a whole block of 32s
  fullBlock[fullBlock.size() - 32] = 31;
  v.push_back({"a whole pad block with one byte wrong", Text(Layout(kPass, fullBlock))});
  // Keys.
  v.push_back({"a wrong pass phrase", goodText, "Hostile-Pass-16d"});
  v.push_back({"a pass phrase one character longer", goodText, kPass + "x"});
  v.push_back({"the pass phrase in other case", goodText, "hostile-pass-16C"});
  // One flipped byte in each part but the IV (see below).
  v.push_back({"salt, first byte flipped", Text(Flip(good, 0))});
  v.push_back({"salt, last byte flipped", Text(Flip(good, 31))});
  v.push_back({"body, first block flipped", Text(Flip(good, body))});
  v.push_back({"body, middle block flipped", Text(Flip(good, body + 32 + 17))});
  v.push_back({"last block, first byte flipped", Text(Flip(good, last))});
  v.push_back({"last block, last byte flipped", Text(Flip(good, good.size() - 1))});
  // Valid decryption, invalid UTF-8.
  for (const char* bad : {"\xff", "\xc0\xaf", "\xed\xa0\x80", "\xe2\x82", "\xf4\x90\x80\x80",
                          "\x80", "\xf8\x88\x80\x80\x80"}) {
    v.push_back({"invalid UTF-8 " + engine::log::Printable(bad),
                 Text(Layout(kPass, Padded("policy " + std::string(bad) + " text")))});
  }
  return v;
}

class DecryptHostile : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv(AGameUtils::kPassphraseVariable, kPass.c_str(), 1);
    echo_ = engine::log::Echo();
    engine::log::SetEcho(false);
  }
  void TearDown() override {
    unsetenv(AGameUtils::kPassphraseVariable);
    engine::log::SetEcho(echo_);
  }
  bool echo_ = false;
};

TEST_F(DecryptHostile, EveryDamagedTextIsEmptyWithOneGenericErrorLine) {
  const std::string goodText = Text(Layout(kPass, Padded(kPlain)));
  {
    engine::LogCapture log;
    ASSERT_EQ(AGameUtils::DecryptContentText(goodText), kPlain);  // the baseline decrypts
    EXPECT_TRUE(log.Lines().empty());
  }
  const std::vector<HostileCase> cases = HostileTexts();
  for (const HostileCase& k : cases) {
    SCOPED_TRACE(k.what);
    setenv(AGameUtils::kPassphraseVariable, k.pass.c_str(), 1);
    engine::LogCapture log;
    EXPECT_EQ(AGameUtils::DecryptContentText(k.text), "");
    ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, AGameUtils::kDecryptFailedLine);
    std::string plain = "left over";
    EXPECT_FALSE(ironvale::StringCipher::TryDecrypt(k.text, k.pass, plain));
    EXPECT_EQ(plain, "");  // no partial text
  }
  EXPECT_EQ(cases.size(), 40u);  // the count noted for the reliability figures
}

// The format carries no authentication tag: a flipped IV byte changes the same byte
// of the first 32 plaintext bytes and nothing else, which no check can notice. A
// flip that breaks UTF-8 is still refused; one that keeps it decrypts altered.
TEST_F(DecryptHostile, AnIvFlipOnlyReachesTheFirstBlockOfText) {
  const Bytes good = Layout(kPass, Padded(kPlain));
  std::string plain;
  ASSERT_TRUE(ironvale::StringCipher::TryDecrypt(Text(Flip(good, 32 + 3)), kPass, plain));
  std::string expected = kPlain;
  expected[3] ^= 0x01;
  EXPECT_EQ(plain, expected);
  Bytes highBit = good;
  highBit[32 + 3] ^= 0x80;  // 'v' becomes a lone continuation byte
  EXPECT_FALSE(ironvale::StringCipher::TryDecrypt(Text(highBit), kPass, plain));
  EXPECT_EQ(plain, "");
}

}  // namespace

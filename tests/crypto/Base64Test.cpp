#include <gtest/gtest.h>

#include "platform/crypto/Base64.h"

namespace {

using engine::crypto::Base64Decode;
using engine::crypto::Base64Encode;

std::string Dec(std::string_view text, bool* ok = nullptr) {
  std::vector<unsigned char> out;
  bool r = Base64Decode(text, out);
  if (ok) *ok = r;
  return std::string(out.begin(), out.end());
}

// RFC 4648 section 10, plus bytes that use '+' and '/'.
TEST(Base64Test, EncodesAndDecodesTheStandardTable) {
  struct Case {
    std::string plain, encoded;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"},
               {"\xfb\xff\xbf", "+/+/"}};
  for (const auto& c : cases) {
    auto bytes = reinterpret_cast<const unsigned char*>(c.plain.data());
    EXPECT_EQ(Base64Encode(bytes, c.plain.size()), c.encoded);
    bool ok = false;
    EXPECT_EQ(Dec(c.encoded, &ok), c.plain) << c.encoded;
    EXPECT_TRUE(ok) << c.encoded;
  }
}

TEST(Base64Test, SkipsLineBreaksAndSpaces) {
  bool ok = false;
  EXPECT_EQ(Dec("Zm9v\r\nYmFy\n", &ok), "foobar");
  EXPECT_TRUE(ok);
  EXPECT_EQ(Dec(" Zm8= ", &ok), "fo");
  EXPECT_TRUE(ok);
}

TEST(Base64Test, RefusesMalformedText) {
  const char* bad[] = {
      "Zm9",       // not a multiple of four
      "Zm9vY",     // likewise
      "Zg",        // padding left out
      "Z===",      // three pad characters
      "====",      // padding only
      "Zg==Zm8=",  // padding in the middle
      "Zm=v",      // pad before data
      "Zm9v!A==",  // outside the alphabet
      "Zm9-",      // URL-safe alphabet is not ours
      "Zm9_",
      "Zm9\x80",  // non-ASCII byte
  };
  for (const char* text : bad) {
    std::vector<unsigned char> out{1};
    EXPECT_FALSE(Base64Decode(text, out)) << text;
    EXPECT_TRUE(out.empty()) << text;
  }
  std::vector<unsigned char> out;
  EXPECT_FALSE(Base64Decode(std::string_view("Zm\0v", 4), out));  // an embedded NUL
}

}  // namespace

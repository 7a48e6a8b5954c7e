/*
 * Converts between hex text and bytes, so crypto tests can write keys and expected values as
 * readable strings.
 */
#pragma once
#include <string>
#include <vector>

namespace crypto_test {

inline std::vector<unsigned char> Hex(const std::string& hex) {
  std::vector<unsigned char> out;
  // An odd last digit is dropped: "abc" gives the single byte 0xab.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

inline std::string ToHex(const unsigned char* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}
inline std::string ToHex(const std::vector<unsigned char>& v) { return ToHex(v.data(), v.size()); }

}  // namespace crypto_test

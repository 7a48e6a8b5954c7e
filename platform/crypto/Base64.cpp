/*
 * Turns bytes into Base64 text and back, with one alphabet string serving both directions: the
 * encoder indexes it, and a reverse table built from it at compile time drives the decoder. The
 * encoder packs three bytes into 24 bits and emits four characters. The decoder strips white
 * space, then shifts six bits per character into an accumulator and takes a byte out once eight
 * are ready.
 */
#include "platform/crypto/Base64.h"

#include <array>
#include <cstdint>

namespace engine::crypto {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each character; -1 outside the alphabet.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> t{};
  // Zero is the value of 'A', so characters outside the alphabet need a negative mark.
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return t;
}
constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string Base64Encode(const unsigned char* data, size_t size) {
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (size - i == 1) {
    // A lone byte gives the second character two data bits and four zero bits: 0xFF becomes 63 and
    // 48, so "/w==".
    uint32_t v = uint32_t{data[i]} << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (size - i == 2) {
    uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string Base64Encode(const std::vector<unsigned char>& data) {
  return Base64Encode(data.data(), data.size());
}

bool Base64Decode(std::string_view text, std::vector<unsigned char>& out) {
  out.clear();
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (!IsSpace(c)) compact += c;
  if (compact.size() % 4 != 0) return false;

  // A third '=' stays among the data characters, where the table refuses it. The length check
  // leaves a non-empty text at least four long, so looking two back is in range.
  size_t pad = 0;
  if (!compact.empty() && compact.back() == '=') {
    pad = 1;
    if (compact[compact.size() - 2] == '=') pad = 2;
  }
  const size_t dataChars = compact.size() - pad;
  out.reserve(compact.size() / 4 * 3);
  uint32_t acc = 0;
  int bits = 0;
  for (size_t i = 0; i < dataChars; ++i) {
    const int v = kDecode[static_cast<unsigned char>(compact[i])];
    if (v < 0) {  // includes '=' before the end
      out.clear();
      return false;
    }
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>((acc >> bits) & 0xff));
    }
  }
  // The bits of the last character beyond the last whole byte are zero in a
  // canonical text; others are refused, so one byte string has one spelling.
  if ((acc & ((1u << bits) - 1)) != 0) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace engine::crypto

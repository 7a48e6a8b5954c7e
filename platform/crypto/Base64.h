#pragma once
// Base64 with the standard alphabet and '=' padding.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

std::string Base64Encode(const unsigned char* data, size_t size);
std::string Base64Encode(const std::vector<unsigned char>& data);

// Decodes a padded Base64 text. ASCII white space (line breaks in a text file) is
// skipped. False, with `out` cleared, for any other character outside the alphabet,
// a length that is not a multiple of four, padding anywhere but at the end, or
// non-zero pad bits (the unused low bits of the last character before '=').
bool Base64Decode(std::string_view text, std::vector<unsigned char>& out);

}  // namespace engine::crypto

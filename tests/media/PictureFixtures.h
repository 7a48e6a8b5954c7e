#pragma once
// Tiny pictures made with the real encoders (libpng, libjpeg), so the decoder is
// tested against what ordinary tools write.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace picture_fixtures {

using Bytes = std::vector<unsigned char>;

struct PngLayout {
  int width = 1;
  int height = 1;
  int colorType = 6;  // PNG_COLOR_TYPE_*: 0 gray, 2 RGB, 3 palette, 4 gray+alpha, 6 RGBA
  int bitDepth = 8;
  bool interlaced = false;
  Bytes rows;          // packed rows, top row first, as the PNG stores them
  Bytes palette;       // RGB triples for colour type 3
  Bytes paletteAlpha;  // tRNS entries for colour type 3
};
Bytes EncodePng(const PngLayout& layout);
// 8-bit RGBA, rows top first.
Bytes EncodePngRgba(int w, int h, const Bytes& rgba);
// `png` with one more chunk right after its header chunk: `type` (4 letters) and
// `data`, with a correct CRC. Its length field says `claimedLength` when given, so
// the chunk can claim more bytes than the file has.
Bytes WithPngChunk(const Bytes& png, const std::string& type, const Bytes& data,
                   std::optional<uint32_t> claimedLength = std::nullopt);

struct JpegLayout {
  int width = 1;
  int height = 1;
  int components = 3;  // 1 gray, 3 RGB
  int quality = 95;
  bool progressive = false;
  Bytes samples;  // rows top first
};
Bytes EncodeJpeg(const JpegLayout& layout);
// A w x h picture of one colour.
Bytes SolidJpeg(int w, int h, unsigned char r, unsigned char g, unsigned char b);

void WriteFile(const std::filesystem::path& p, const Bytes& b);

}  // namespace picture_fixtures

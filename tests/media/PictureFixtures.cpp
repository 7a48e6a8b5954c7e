/*
 * Builds PNG and JPEG bytes in memory with libpng and libjpeg, and writes byte buffers to disk. A
 * PNG layout is copied, handed to libpng row by row and collected through a write callback; a JPEG
 * layout goes through libjpeg's memory destination. A finished PNG can then be spliced to carry an
 * extra chunk. A libpng failure surfaces as an exception, while a libjpeg error ends the process.
 */
#include "tests/media/PictureFixtures.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

// clang-format off
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>
// clang-format on

namespace picture_fixtures {

namespace {

// Owned by EncodePng rather than WritePng: an error jumps back into WritePng without running
// destructors, so the vectors must live in a frame that unwinds normally.
struct PngOut {
  Bytes data;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> rows;
  std::vector<png_color> palette;
};

void PngWrite(png_structp png, png_bytep p, size_t n) {
  auto* out = static_cast<PngOut*>(png_get_io_ptr(png));
  out->data.insert(out->data.end(), p, p + n);
}
void PngFlush(png_structp) {}

bool WritePng(PngOut* out, const PngLayout& s, Bytes* rows) {
  out->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  out->info = png_create_info_struct(out->png);
  // With no error handler given, libpng reports a failure by jumping here, so this must be set
  // before the calls below that can fail.
  if (setjmp(png_jmpbuf(out->png))) {
    png_destroy_write_struct(&out->png, &out->info);
    return false;
  }
  png_set_write_fn(out->png, out, PngWrite, PngFlush);
  png_set_IHDR(out->png, out->info, static_cast<png_uint_32>(s.width),
               static_cast<png_uint_32>(s.height), s.bitDepth, s.colorType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (s.colorType == PNG_COLOR_TYPE_PALETTE) {
    // Only whole triples are taken: 7 bytes give 2 colours and the last byte is ignored.
    for (size_t i = 0; i + 2 < s.palette.size(); i += 3)
      out->palette.push_back({s.palette[i], s.palette[i + 1], s.palette[i + 2]});
    png_set_PLTE(out->png, out->info, out->palette.data(), static_cast<int>(out->palette.size()));
    if (!s.paletteAlpha.empty())
      png_set_tRNS(out->png, out->info, s.paletteAlpha.data(),
                   static_cast<int>(s.paletteAlpha.size()), nullptr);
  }
  // The row length comes from the data, not from width and depth: 48 bytes over 3 rows is 16 each.
  // The height must not be zero.
  const size_t rowBytes = rows->size() / static_cast<size_t>(s.height);
  for (int y = 0; y < s.height; ++y)
    out->rows.push_back(rows->data() + static_cast<size_t>(y) * rowBytes);
  png_set_rows(out->png, out->info, out->rows.data());
  // Writes header, rows and end in one call. The rows are passed full size even when interlaced,
  // as libpng splits them into passes itself.
  png_write_png(out->png, out->info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&out->png, &out->info);
  return true;
}

struct JpegOut {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
};

}  // namespace

Bytes EncodePng(const PngLayout& layout) {
  PngOut out;
  // A copy, because libpng's row pointers are not const.
  Bytes rows = layout.rows;
  if (!WritePng(&out, layout, &rows)) throw std::runtime_error("png encoder failed");
  return out.data;
}

// Relies on the layout's defaults of colour type 6 and 8 bits, so `rgba` must hold w * h * 4
// bytes.
Bytes EncodePngRgba(int w, int h, const Bytes& rgba) {
  PngLayout s;
  s.width = w;
  s.height = h;
  s.rows = rgba;
  return EncodePng(s);
}

Bytes WithPngChunk(const Bytes& png, const std::string& type, const Bytes& data,
                   std::optional<uint32_t> claimedLength) {
  // Signature (8) and the header chunk (4 length, 4 type, 13 data, 4 CRC).
  constexpr size_t kAfterHeader = 33;
  if (png.size() < kAfterHeader || type.size() != 4)
    throw std::runtime_error("not a PNG to extend");
  Bytes chunk;
  // Changes only the length field; `data` is still written whole. The field is big-endian, so 69
  // becomes 00 00 00 45.
  const uint32_t length = claimedLength.value_or(static_cast<uint32_t>(data.size()));
  for (int i = 0; i < 4; ++i) chunk.push_back(static_cast<unsigned char>(length >> (24 - 8 * i)));
  chunk.insert(chunk.end(), type.begin(), type.end());
  chunk.insert(chunk.end(), data.begin(), data.end());
  // A PNG chunk's CRC covers type and data but not the length, hence the skip of 4 bytes.
  const uint32_t crc = static_cast<uint32_t>(
      crc32(crc32(0, chunk.data() + 4, 4), data.data(), static_cast<uInt>(data.size())));
  for (int i = 0; i < 4; ++i) chunk.push_back(static_cast<unsigned char>(crc >> (24 - 8 * i)));
  Bytes out(png.begin(), png.begin() + kAfterHeader);
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), png.begin() + kAfterHeader, png.end());
  return out;
}

Bytes EncodeJpeg(const JpegLayout& layout) {
  JpegOut o;
  o.cinfo.err = jpeg_std_error(&o.err);  // the encoder is given valid input; errors exit
  jpeg_create_compress(&o.cinfo);
  // Starting from a null buffer makes libjpeg allocate one, which the caller must free.
  jpeg_mem_dest(&o.cinfo, &o.buffer, &o.size);
  o.cinfo.image_width = static_cast<JDIMENSION>(layout.width);
  o.cinfo.image_height = static_cast<JDIMENSION>(layout.height);
  o.cinfo.input_components = layout.components;
  o.cinfo.in_color_space = layout.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; quality and progression
  // then adjust them.
  jpeg_set_defaults(&o.cinfo);
  jpeg_set_quality(&o.cinfo, layout.quality, TRUE);
  if (layout.progressive) jpeg_simple_progression(&o.cinfo);
  jpeg_start_compress(&o.cinfo, TRUE);
  const size_t stride = static_cast<size_t>(layout.width) * layout.components;
  Bytes samples = layout.samples;
  // jpeg_write_scanlines advances next_scanline, which both picks the row and ends the loop.
  while (o.cinfo.next_scanline < o.cinfo.image_height) {
    JSAMPROW row = samples.data() + o.cinfo.next_scanline * stride;
    jpeg_write_scanlines(&o.cinfo, &row, 1);
  }
  jpeg_finish_compress(&o.cinfo);
  // Pointer and size are final only after jpeg_finish_compress, and destroying the compressor does
  // not free the buffer.
  Bytes out(o.buffer, o.buffer + o.size);
  jpeg_destroy_compress(&o.cinfo);
  std::free(o.buffer);
  return out;
}

Bytes SolidJpeg(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  JpegLayout s;
  s.width = w;
  s.height = h;
  // One triple per pixel, matching the layout's default of 3 components.
  for (int i = 0; i < w * h; ++i) s.samples.insert(s.samples.end(), {r, g, b});
  return EncodeJpeg(s);
}

void WriteFile(const std::filesystem::path& p, const Bytes& b) {
  // Opening a stream does not create missing folders. An existing file is replaced, so one path
  // can be reused.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

}  // namespace picture_fixtures

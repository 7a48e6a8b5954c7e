#include "platform/media/ImageDecode.h"

// The decoders report errors by longjmp out of the library (both libraries' own
// error model). Everything the jump has to leave intact lives in a context
// object owned by the caller, and no C++ object with a destructor is created
// between the setjmp and the library calls that may jump.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
// clang-format on

#include "platform/Log.h"

namespace engine {

namespace {

// Progressive JPEGs may carry any number of scans, each costing a pass over the
// whole picture; real pictures use around ten.
constexpr int kMaxJpegScans = 100;
// Working memory libjpeg may take beyond the output pixels.
constexpr long kMaxJpegWorkMemory = 256L << 20;
// Largest chunk buffer libpng may take. The chunks it still reads (header, palette,
// transparency) are small and pixel data is streamed, not buffered as a chunk.
constexpr png_alloc_size_t kMaxPngChunk = 1u << 20;
// Ancillary chunks libpng may keep: it reads none but transparency (see DecodePng).
constexpr png_uint_32 kMaxPngKeptChunks = 16;
constexpr png_uint_32 kPngBackstopSide = 65535;
// PNG's own limit on a chunk's length.
constexpr uint32_t kMaxPngChunkLength = 0x7fffffffu;
// Deflate gives at most 1032 bytes for each stored byte (a 258-byte copy in two bits).
constexpr unsigned long long kMaxDeflateRatio = 1032;

// The side and size limits, checked on the header's sizes. False with `message` set.
bool WithinLimits(long w, long h, int maxSide, char* message, size_t messageSize) {
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
    std::snprintf(message, messageSize, "%ld x %ld is larger than %d x %d", w, h, maxSide, maxSide);
    return false;
  }
  const unsigned long long bytes = static_cast<unsigned long long>(w) * h * 4;
  if (bytes > kMaxPictureBytes) {
    std::snprintf(message, messageSize, "%ld x %ld needs %llu MiB decoded, more than %zu MiB", w, h,
                  (bytes + (1u << 20) - 1) >> 20, kMaxPictureBytes >> 20);
    return false;
  }
  return true;
}

bool AllocatePixels(PixelBuffer& out, int w, int h, char* message, size_t messageSize) {
  try {
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    return true;
  } catch (const std::bad_alloc&) {
    std::snprintf(message, messageSize, "no memory for a %d x %d picture", w, h);
    return false;
  }
}

// ---- JPEG ----

struct JpegContext {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errorManager;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX + 64] = {};
  char warning[JMSG_LENGTH_MAX] = {};
  bool warned = false;
  PixelBuffer out;
};

JpegContext* JpegContextOf(j_common_ptr c) { return static_cast<JpegContext*>(c->client_data); }

void JpegErrorExit(j_common_ptr c) {
  JpegContext* ctx = JpegContextOf(c);
  char text[JMSG_LENGTH_MAX] = {};
  (*c->err->format_message)(c, text);
  std::snprintf(ctx->message, sizeof ctx->message, "%s", text);
  std::longjmp(ctx->jump, 1);
}

// Level -1 is a warning about damaged data (a truncated file among them: the
// library pads it with grey). We refuse such pictures; trace messages are dropped.
void JpegEmitMessage(j_common_ptr c, int level) {
  if (level >= 0) return;
  JpegContext* ctx = JpegContextOf(c);
  if (!ctx->warned) (*c->err->format_message)(c, ctx->warning);
  ctx->warned = true;
  c->err->num_warnings++;
}

void JpegOutputMessage(j_common_ptr) {}

void JpegProgress(j_common_ptr c) {
  if (!c->is_decompressor) return;
  auto* d = reinterpret_cast<j_decompress_ptr>(c);
  if (d->input_scan_number > kMaxJpegScans) {
    JpegContext* ctx = JpegContextOf(c);
    std::snprintf(ctx->message, sizeof ctx->message, "more than %d scans", kMaxJpegScans);
    std::longjmp(ctx->jump, 1);
  }
}

bool DecodeJpeg(JpegContext* ctx, const unsigned char* data, size_t size, int maxSide) {
  jpeg_decompress_struct* cinfo = &ctx->cinfo;
  cinfo->client_data = ctx;  // kept by jpeg_create_decompress
  cinfo->err = jpeg_std_error(&ctx->errorManager);
  ctx->errorManager.error_exit = JpegErrorExit;
  ctx->errorManager.emit_message = JpegEmitMessage;
  ctx->errorManager.output_message = JpegOutputMessage;
  if (setjmp(ctx->jump)) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  jpeg_create_decompress(cinfo);
  cinfo->mem->max_memory_to_use = kMaxJpegWorkMemory;
  ctx->progress.progress_monitor = JpegProgress;
  cinfo->progress = &ctx->progress;
  jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(cinfo, TRUE);
  const int w = static_cast<int>(cinfo->image_width);
  const int h = static_cast<int>(cinfo->image_height);
  if (!WithinLimits(w, h, maxSide, ctx->message, sizeof ctx->message)) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  // Both refusals below come before jpeg_start_decompress, which takes the working
  // memory (a progressive picture's coefficients, 1.5 to 2 times its decoded size).
  const int fileComps = cinfo->num_components;
  if (fileComps != 1 && fileComps != 3 && fileComps != 4) {
    std::snprintf(ctx->message, sizeof ctx->message, "unexpected %d colour components", fileComps);
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  // Huffman codes are at least a bit long, so each 8 x 8 block of each component costs
  // at least one bit: a few bytes claiming a large picture are refused from the header.
  // (Arithmetic coding has no such floor; the working memory limit still holds.)
  if (!cinfo->arith_code) {
    unsigned long long blocks = 0;
    for (int i = 0; i < fileComps; ++i)
      blocks += static_cast<unsigned long long>(cinfo->comp_info[i].width_in_blocks) *
                cinfo->comp_info[i].height_in_blocks;
    if (static_cast<unsigned long long>(size) * 8 < blocks) {
      std::snprintf(ctx->message, sizeof ctx->message,
                    "%d x %d needs more picture data than the %zu bytes there are", w, h, size);
      jpeg_destroy_decompress(cinfo);
      return false;
    }
  }
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(cinfo);
  const int comps = cinfo->output_components;
  if ((cmyk && comps != 4) || (!cmyk && comps != 3)) {
    std::snprintf(ctx->message, sizeof ctx->message, "unexpected %d colour components", comps);
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  // A progressive picture is read whole by now: damage found there is refused before
  // the pixel memory is taken.
  if (ctx->warned) {
    std::snprintf(ctx->message, sizeof ctx->message, "%s", ctx->warning);
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  if (!AllocatePixels(ctx->out, w, h, ctx->message, sizeof ctx->message)) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  // Adobe writes CMYK inverted (and says so with its marker).
  const bool inverted = cinfo->saw_Adobe_marker;
  JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(w * comps), 1);
  while (cinfo->output_scanline < cinfo->output_height && !ctx->warned) {
    const size_t y = cinfo->output_scanline;
    if (jpeg_read_scanlines(cinfo, row, 1) != 1) break;
    unsigned char* dst = ctx->out.rgba.data() + y * static_cast<size_t>(w) * 4;
    const unsigned char* src = row[0];
    for (int x = 0; x < w; ++x, dst += 4, src += comps) {
      if (cmyk) {
        const int c = inverted ? src[0] : 255 - src[0], m = inverted ? src[1] : 255 - src[1];
        const int yy = inverted ? src[2] : 255 - src[2], k = inverted ? src[3] : 255 - src[3];
        dst[0] = static_cast<unsigned char>(c * k / 255);
        dst[1] = static_cast<unsigned char>(m * k / 255);
        dst[2] = static_cast<unsigned char>(yy * k / 255);
      } else {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
      }
      dst[3] = 255;
    }
  }
  const bool complete = cinfo->output_scanline == cinfo->output_height;
  if (ctx->warned || !complete) {
    std::snprintf(ctx->message, sizeof ctx->message, "%s",
                  ctx->warned ? ctx->warning : "the picture data ends early");
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  jpeg_destroy_decompress(cinfo);
  return true;
}

// ---- PNG ----

struct PngContext {
  const unsigned char* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  unsigned long long idatBytes = 0;  // the pixel data's stored size, from the chunk walk
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[256] = {};
  PixelBuffer out;
  std::vector<png_bytep> rows;
};

uint32_t Big32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Walks the chunk list before libpng sees it: each chunk's length, type, data and CRC
// must fit in the bytes left, up to the end chunk. libpng takes a chunk's buffer from
// its length field before it reads the data, so a few bytes claiming 2 GiB would
// otherwise cost 2 GiB. Also sums the pixel data's size.
bool WalkPngChunks(PngContext* ctx) {
  size_t pos = 8;  // past the signature
  for (;;) {
    const size_t left = ctx->size - pos;
    if (left < 12) {
      std::snprintf(ctx->message, sizeof ctx->message, "the picture data ends early");
      return false;
    }
    const uint32_t length = Big32(ctx->data + pos);
    const char* type = reinterpret_cast<const char*>(ctx->data + pos + 4);
    if (length > kMaxPngChunkLength || length > left - 12) {
      std::snprintf(ctx->message, sizeof ctx->message,
                    "the \"%s\" chunk claims %lu bytes, only %zu are left",
                    log::Quoted(std::string_view(type, 4)).c_str(),
                    static_cast<unsigned long>(length), left - 12);
      return false;
    }
    if (std::memcmp(type, "IDAT", 4) == 0) ctx->idatBytes += length;
    if (std::memcmp(type, "IEND", 4) == 0) return true;
    pos += 12 + size_t{length};
  }
}

void PngReadData(png_structp png, png_bytep dst, size_t n) {
  auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
  if (n > ctx->size - ctx->pos) png_error(png, "the picture data ends early");
  std::memcpy(dst, ctx->data + ctx->pos, n);
  ctx->pos += n;
}

void PngError(png_structp png, png_const_charp text) {
  auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
  std::snprintf(ctx->message, sizeof ctx->message, "%s", text ? text : "unknown error");
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

bool DecodePng(PngContext* ctx, int maxSide) {
  ctx->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, ctx, PngError, PngWarning);
  if (!ctx->png) {
    std::snprintf(ctx->message, sizeof ctx->message, "no memory for the decoder");
    return false;
  }
  ctx->info = png_create_info_struct(ctx->png);
  if (!ctx->info) {
    png_destroy_read_struct(&ctx->png, nullptr, nullptr);
    std::snprintf(ctx->message, sizeof ctx->message, "no memory for the decoder");
    return false;
  }
  if (setjmp(png_jmpbuf(ctx->png))) {
    png_destroy_read_struct(&ctx->png, &ctx->info, nullptr);
    return false;
  }
  png_structp png = ctx->png;
  png_infop info = ctx->info;
  png_set_read_fn(png, ctx, PngReadData);
  // libpng's own limit is a backstop; ours below gives the clearer message.
  png_set_user_limits(png, kPngBackstopSide, kPngBackstopSide);
  png_set_chunk_malloc_max(png, kMaxPngChunk);
  png_set_chunk_cache_max(png, kMaxPngKeptChunks);
  // Only the header, palette, transparency, pixel data and end chunks matter to a
  // texture: every other chunk (text, profiles, suggested palettes, ...) is skipped
  // unread instead of being buffered and parsed.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);
  const int w = static_cast<int>(png_get_image_width(png, info));
  const int h = static_cast<int>(png_get_image_height(png, info));
  if (!WithinLimits(w, h, maxSide, ctx->message, sizeof ctx->message)) {
    png_destroy_read_struct(&ctx->png, &ctx->info, nullptr);
    return false;
  }
  // Pixel data too short for the claimed size even at deflate's best is refused before
  // the pixel memory is taken.
  const unsigned long long storedBits = static_cast<unsigned long long>(w) * h *
                                        png_get_channels(png, info) * png_get_bit_depth(png, info);
  if (storedBits / 8 > ctx->idatBytes * kMaxDeflateRatio) {
    std::snprintf(ctx->message, sizeof ctx->message,
                  "%d x %d needs more pixel data than the %llu bytes there are", w, h,
                  ctx->idatBytes);
    png_destroy_read_struct(&ctx->png, &ctx->info, nullptr);
    return false;
  }
  const int colorType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (depth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) {
    std::snprintf(ctx->message, sizeof ctx->message, "unexpected pixel layout");
    png_destroy_read_struct(&ctx->png, &ctx->info, nullptr);
    return false;
  }
  if (!AllocatePixels(ctx->out, w, h, ctx->message, sizeof ctx->message)) {
    png_destroy_read_struct(&ctx->png, &ctx->info, nullptr);
    return false;
  }
  try {
    ctx->rows.resize(static_cast<size_t>(h));
  } catch (const std::bad_alloc&) {
    std::snprintf(ctx->message, sizeof ctx->message, "no memory for a %d x %d picture", w, h);
    png_destroy_read_struct(&ctx->png, &ctx->info, nullptr);
    return false;
  }
  for (int y = 0; y < h; ++y)
    ctx->rows[static_cast<size_t>(y)] = ctx->out.rgba.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, ctx->rows.data());
  // The chunks after the pixels up to the end marker: a file cut anywhere is refused.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&ctx->png, &ctx->info, nullptr);
  return true;
}

}  // namespace

PictureKind SniffPicture(const unsigned char* data, size_t size) {
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (data && size >= 8 && std::memcmp(data, kPng, 8) == 0) return PictureKind::Png;
  if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    return PictureKind::Jpeg;
  return PictureKind::Unknown;
}

bool DecodePicture(const unsigned char* data, size_t size, int maxSide, PixelBuffer& out,
                   std::string& error) {
  switch (SniffPicture(data, size)) {
    case PictureKind::Png: {
      auto ctx = std::make_unique<PngContext>();
      ctx->data = data;
      ctx->size = size;
      if (!WalkPngChunks(ctx.get()) || !DecodePng(ctx.get(), maxSide)) {
        error = std::string("not a valid PNG picture: ") + ctx->message;
        return false;
      }
      out = std::move(ctx->out);
      return true;
    }
    case PictureKind::Jpeg: {
      auto ctx = std::make_unique<JpegContext>();
      if (!DecodeJpeg(ctx.get(), data, size, maxSide)) {
        error = std::string("not a valid JPEG picture: ") + ctx->message;
        return false;
      }
      out = std::move(ctx->out);
      return true;
    }
    case PictureKind::Unknown:
      break;
  }
  error = size == 0 ? "no picture data" : "not a JPEG or PNG picture";
  return false;
}

}  // namespace engine

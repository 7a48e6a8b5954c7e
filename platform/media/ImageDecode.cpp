#include "platform/media/ImageDecode.h"

// The decoders report errors by longjmp out of the library (both libraries' own
// error model). Everything the jump has to leave intact lives in a context
// object owned by the caller, and no C++ object with a destructor is created
// between the setjmp and the library calls that may jump.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
// clang-format on

namespace engine {

namespace {

// Progressive JPEGs may carry any number of scans, each costing a pass over the
// whole picture; real pictures use around ten.
constexpr int kMaxJpegScans = 100;
// Working memory libjpeg may take beyond the output pixels.
constexpr long kMaxJpegWorkMemory = 256L << 20;
// Largest ancillary chunk libpng keeps (text, profiles); pixel data is not a chunk of its own.
constexpr png_alloc_size_t kMaxPngChunk = 8u << 20;
constexpr png_uint_32 kPngBackstopSide = 65535;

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
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(cinfo);
  const int comps = cinfo->output_components;
  if ((cmyk && comps != 4) || (!cmyk && comps != 3)) {
    std::snprintf(ctx->message, sizeof ctx->message, "unexpected %d colour components", comps);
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
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[256] = {};
  PixelBuffer out;
  std::vector<png_bytep> rows;
};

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
  png_read_info(png, info);
  const int w = static_cast<int>(png_get_image_width(png, info));
  const int h = static_cast<int>(png_get_image_height(png, info));
  if (!WithinLimits(w, h, maxSide, ctx->message, sizeof ctx->message)) {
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
      if (!DecodePng(ctx.get(), maxSide)) {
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

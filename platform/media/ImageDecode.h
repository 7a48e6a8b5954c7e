#pragma once
// JPEG and PNG decoding to RGBA8 (libjpeg, libpng). Built for untrusted files:
// library errors come back as texts, never as a crash or an exit, and pictures
// above the side limit are refused before any pixel memory is taken.
#include <cstddef>
#include <string>

#include "platform/media/Assets.h"

namespace engine {

enum class PictureKind { Unknown, Png, Jpeg };
PictureKind SniffPicture(const unsigned char* data, size_t size);

// Fills `out` (rows top first) or returns false with `error` set; `out` is
// untouched on failure.
bool DecodePicture(const unsigned char* data, size_t size, int maxSide, PixelBuffer& out,
                   std::string& error);

}  // namespace engine

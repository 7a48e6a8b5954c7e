#pragma once
// JPEG and PNG decoding to RGBA8 (libjpeg, libpng). Built for untrusted files:
// library errors come back as texts, never as a crash or an exit, and pictures
// above the side or size limit are refused before any pixel memory is taken.
#include <cstddef>
#include <string>

#include "platform/media/Assets.h"

namespace engine {

enum class PictureKind { Unknown, Png, Jpeg };
PictureKind SniffPicture(const unsigned char* data, size_t size);

// Decoded pixels above this many bytes (4 per pixel) are refused, whatever the
// sides: 4096 x 4096 is the largest square that fits.
constexpr size_t kMaxPictureBytes = size_t{64} << 20;

// Fills `out` (rows top first) or returns false with `error` set; `out` is
// untouched on failure. Sides above `maxSide`, or more than kMaxPictureBytes of
// pixels, are refused from the header, before any pixel memory is taken; so are
// PNG chunks longer than the bytes left and pictures whose data is too short for
// the size they claim, before the library takes memory on their word.
bool DecodePicture(const unsigned char* data, size_t size, int maxSide, PixelBuffer& out,
                   std::string& error);

}  // namespace engine

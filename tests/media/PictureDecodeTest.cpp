// Decoding JPEG and PNG pictures into textures, and refusing damaged or hostile ones.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/media/Assets.h"
#include "tests/media/PictureFixtures.h"

using engine::Color;
using engine::Sprite;
using engine::Texture2D;
using picture_fixtures::Bytes;

namespace {

// A 3 x 2 RGBA picture: top row red, green, blue; bottom row white, black, half-clear grey.
const Bytes kRgba3x2 = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                        255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 128};

// The default tolerance is about half of one 8-bit step (1/255 is about 0.0039), so neighbouring
// byte values are told apart. Lossy pictures pass a wider one.
void ExpectColor(const Color& c, float r, float g, float b, float a, float tol = 0.002f) {
  EXPECT_NEAR(c.r, r, tol);
  EXPECT_NEAR(c.g, g, tol);
  EXPECT_NEAR(c.b, b, tol);
  EXPECT_NEAR(c.a, a, tol);
}

TEST(PictureDecode, PngTakesThePicturesSizeAndPixelsWithTheOriginBottomLeft) {
  // Starts with another size and format, to show that loading replaces both.
  Texture2D tex(512, 512, engine::TextureFormat::DXT1);
  ASSERT_TRUE(tex.LoadImage(picture_fixtures::EncodePngRgba(3, 2, kRgba3x2))) << tex.lastError();
  EXPECT_EQ(tex.width(), 3);
  EXPECT_EQ(tex.height(), 2);
  EXPECT_EQ(tex.format(), engine::TextureFormat::RGBA32);
  ASSERT_TRUE(tex.pixels());
  // The stored rows run from the top while GetPixel counts y from the bottom, so in this picture
  // of height 2, y = 1 reads stored row 0.
  EXPECT_EQ(tex.pixels()->rgba, kRgba3x2);      // rows top first, as decoded
  ExpectColor(tex.GetPixel(0, 1), 1, 0, 0, 1);  // top-left
  ExpectColor(tex.GetPixel(0, 0), 1, 1, 1, 1);  // bottom-left
  // The half-clear grey keeps its colour at 128/255, so colour is not multiplied by alpha.
  ExpectColor(tex.GetPixel(2, 0), 128 / 255.f, 128 / 255.f, 128 / 255.f, 128 / 255.f);
  ExpectColor(tex.GetPixel(3, 0), 0, 0, 0, 0);  // outside
  EXPECT_TRUE(tex.lastError().empty());
}

// Every PNG layout comes out as 8-bit RGBA.
struct PngLayout {
  // Shown by SCOPED_TRACE, so a failure inside the loop tells which layout it came from.
  const char* name;
  // The qualified name is needed because this struct has the same name as the fixture's type.
  picture_fixtures::PngLayout layout;
  Bytes expected;  // RGBA, top row first
};

// Covers PNG colour types 0 (gray), 2 (RGB), 3 (palette), 4 (gray with alpha) and 6 (RGBA). The
// rows hold bare pixel bytes with no filter byte in front, so a 2 x 1 RGB picture is six bytes.
std::vector<PngLayout> PngLayouts() {
  std::vector<PngLayout> v;
  auto layout = [](int w, int h, int type, int depth, Bytes rows) {
    picture_fixtures::PngLayout s;
    s.width = w;
    s.height = h;
    s.colorType = type;
    s.bitDepth = depth;
    s.rows = std::move(rows);
    return s;
  };
  v.push_back(
      {"rgb", layout(2, 1, 2, 8, {10, 20, 30, 40, 50, 60}), {10, 20, 30, 255, 40, 50, 60, 255}});
  v.push_back({"gray", layout(2, 1, 0, 8, {0, 200}), {0, 0, 0, 255, 200, 200, 200, 255}});
  // Pixels are packed from the top bit down: 0x40 is 01000000, so the first pixel is 0 and the
  // second is 1, which must be stretched to 255 and not left at 1.
  v.push_back({"gray 1 bit", layout(2, 1, 0, 1, {0x40}), {0, 0, 0, 255, 255, 255, 255, 255}});
  v.push_back({"gray alpha", layout(1, 1, 4, 8, {90, 30}), {90, 90, 90, 30}});
  // Samples are two bytes, high byte first, and come out as the high byte: 0x1234 becomes 0x12.
  v.push_back({"rgba 16 bit",
               layout(1, 1, 6, 16, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00, 0x80, 0x80}),
               {0x12, 0xAB, 0xFF, 0x80}});
  PngLayout pal{"palette with alpha", layout(3, 1, 3, 8, {0, 1, 2}), {}};
  pal.layout.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
  pal.layout.paletteAlpha = {255, 0};  // entry 1 clear, entry 2 has no alpha entry: opaque
  // The clear entry keeps its green and gets alpha 0, so pixel 1 is 0, 255, 0, 0 and not all
  // zeros.
  pal.expected = {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255};
  v.push_back(pal);
  // Same rows and same expected bytes as a plain picture; only the flag differs, so the decoder
  // has to put the interlace passes back in place.
  PngLayout inter{"interlaced", layout(3, 2, 6, 8, kRgba3x2), kRgba3x2};
  inter.layout.interlaced = true;
  v.push_back(inter);
  return v;
}

TEST(PictureDecode, PngLayoutsComeOutAsRgba8) {
  for (const PngLayout& c : PngLayouts()) {
    SCOPED_TRACE(c.name);
    // A new texture for each layout, so no result can be left over from the one before.
    Texture2D tex;
    ASSERT_TRUE(tex.LoadImage(picture_fixtures::EncodePng(c.layout))) << tex.lastError();
    EXPECT_EQ(tex.width(), c.layout.width);
    EXPECT_EQ(tex.height(), c.layout.height);
    EXPECT_EQ(tex.pixels()->rgba, c.expected);
  }
}

TEST(PictureDecode, JpegBaselineProgressiveAndGray) {
  struct Case {
    const char* name;
    int components;
    bool progressive;
  } cases[] = {{"baseline", 3, false}, {"progressive", 3, true}, {"gray", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picture_fixtures::JpegLayout s;
    s.width = 24;
    s.height = 16;
    s.components = c.components;
    s.progressive = c.progressive;
    // Left half one colour, right half another (lossy: compared loosely away from the edge).
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        if (c.components == 1)
          s.samples.push_back(x < 12 ? 40 : 220);
        else if (x < 12)
          s.samples.insert(s.samples.end(), {200, 30, 30});
        else
          s.samples.insert(s.samples.end(), {30, 30, 200});
      }
    Texture2D tex;
    ASSERT_TRUE(tex.LoadImage(picture_fixtures::EncodeJpeg(s))) << tex.lastError();
    EXPECT_EQ(tex.width(), 24);
    EXPECT_EQ(tex.height(), 16);
    // Columns 2 and 21 are read because JPEG works in blocks 8 pixels wide: the colour edge at x =
    // 12 falls in the middle block, columns 8 to 15, and blurs that one most. The tolerance of 12
    // byte steps takes up the remaining loss.
    const float tol = 12 / 255.f;
    // A single gray component must be copied to red, green and blue, and since JPEG carries no
    // alpha the result is opaque.
    if (c.components == 1) {
      ExpectColor(tex.GetPixel(2, 8), 40 / 255.f, 40 / 255.f, 40 / 255.f, 1, tol);
      ExpectColor(tex.GetPixel(21, 8), 220 / 255.f, 220 / 255.f, 220 / 255.f, 1, tol);
    } else {
      ExpectColor(tex.GetPixel(2, 8), 200 / 255.f, 30 / 255.f, 30 / 255.f, 1, tol);
      ExpectColor(tex.GetPixel(21, 8), 30 / 255.f, 30 / 255.f, 200 / 255.f, 1, tol);
    }
  }
}

// ---- damaged and hostile data ----

Bytes Cut(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(n)); }

Bytes NoisyPng() {
  // Noise does not compress, so the pixel data fills most of the file.
  Bytes rgba(64 * 64 * 4);
  uint32_t x = 12345;
  // Takes the top byte because the low bits of such a generator repeat after short cycles, which
  // would compress. The fixed seed gives the same file on every run.
  for (auto& v : rgba) v = static_cast<unsigned char>((x = x * 1103515245u + 12345u) >> 24);
  return picture_fixtures::EncodePngRgba(64, 64, rgba);
}

// Leaves components at the fixture's default, so the three samples pushed per pixel rely on that
// default being three.
Bytes NoisyJpeg() {
  picture_fixtures::JpegLayout s;
  s.width = s.height = 64;
  uint32_t x = 999;
  for (int i = 0; i < 64 * 64 * 3; ++i)
    s.samples.push_back(static_cast<unsigned char>((x = x * 1103515245u + 12345u) >> 24));
  return picture_fixtures::EncodeJpeg(s);
}

struct BadCase {
  const char* name;
  Bytes data;
  // Only the start of the message is compared, leaving the detail after it free to differ.
  const char* errorStart;
};

// Each expected message also shows how far recognition got: data that begins like a PNG or JPEG
// must be reported as a broken one, and anything else as neither.
std::vector<BadCase> BadPictures() {
  const Bytes png = NoisyPng();
  const Bytes jpeg = NoisyJpeg();
  std::vector<BadCase> v;
  v.push_back({"empty", {}, "no picture data"});
  v.push_back(
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a JPEG or PNG"});
  Bytes garbage(4096);
  uint32_t x = 7;
  for (auto& b : garbage) b = static_cast<unsigned char>((x = x * 69069u + 1u) >> 24);
  v.push_back({"garbage", garbage, "not a JPEG or PNG"});
  v.push_back({"png signature only", Cut(png, 8), "not a valid PNG"});
  // Twenty bytes hold the 8-byte signature, the chunk's length and type, and the width, so the
  // header ends before the height.
  v.push_back({"png cut in its header", Cut(png, 20), "not a valid PNG"});
  v.push_back({"png cut in half", Cut(png, png.size() / 2), "not a valid PNG"});
  Bytes pngBody = png;
  // Starting at 60 spares the signature and header chunk, the first 33 bytes, and stopping 20
  // short spares the closing 12-byte chunk, so the damage lies between them. The unsigned
  // subtraction needs a file longer than 20 bytes, which the noise ensures.
  for (size_t i = 60; i < pngBody.size() - 20; i += 7) pngBody[i] ^= 0x5A;
  v.push_back({"png with damaged pixel data", pngBody, "not a valid PNG"});
  Bytes pngGarbageAfterSig(png.begin(), png.begin() + 8);
  pngGarbageAfterSig.insert(pngGarbageAfterSig.end(), garbage.begin(), garbage.end());
  v.push_back({"png signature then garbage", pngGarbageAfterSig, "not a valid PNG"});
  // Three bytes are enough to be taken for a JPEG, so the error names that format.
  v.push_back({"jpeg start marker only", Cut(jpeg, 3), "not a valid JPEG"});
  v.push_back({"jpeg cut in its header", Cut(jpeg, 100), "not a valid JPEG"});
  // The header is whole here and only picture data is missing; a lenient decoder could fill in the
  // rest, but the load must fail.
  v.push_back({"jpeg cut in half", Cut(jpeg, jpeg.size() / 2), "not a valid JPEG"});
  Bytes jpegGarbage(jpeg.begin(), jpeg.begin() + 3);
  jpegGarbage.insert(jpegGarbage.end(), garbage.begin(), garbage.end());
  v.push_back({"jpeg start then garbage", jpegGarbage, "not a valid JPEG"});
  return v;
}

TEST(PictureDecode, DamagedDataIsRefusedAndTheTextureKeepsItsPicture) {
  const Bytes good = picture_fixtures::EncodePngRgba(3, 2, kRgba3x2);
  for (const BadCase& c : BadPictures()) {
    SCOPED_TRACE(c.name);
    Texture2D tex;
    ASSERT_TRUE(tex.LoadImage(good));
    // Kept to check that a failed load leaves the same pixel buffer in place; the later byte
    // comparison also catches one overwritten in place.
    const auto before = tex.pixels();
    EXPECT_FALSE(tex.LoadImage(c.data));
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // test.
    EXPECT_EQ(tex.lastError().rfind(c.errorStart, 0), 0u) << tex.lastError();
    EXPECT_EQ(tex.width(), 3);
    EXPECT_EQ(tex.height(), 2);
    EXPECT_EQ(tex.pixels(), before);
    EXPECT_EQ(tex.pixels()->rgba, kRgba3x2);
  }
}

// Unlike the case above, nothing was loaded before, so the constructor's size and format must
// survive and there must still be no pixels.
TEST(PictureDecode, AFreshTextureStaysBlankAndSizedWhenTheDataIsBad) {
  Texture2D tex(512, 512, engine::TextureFormat::DXT1);
  EXPECT_FALSE(tex.LoadImage(Bytes{1, 2, 3}));
  EXPECT_EQ(tex.width(), 512);
  EXPECT_EQ(tex.height(), 512);
  EXPECT_EQ(tex.format(), engine::TextureFormat::DXT1);
  EXPECT_FALSE(tex.pixels());
}

TEST(PictureDecode, PicturesWiderOrTallerThanTheLimitAreRefused) {
  const int over = Texture2D::kMaxPictureSide + 1;
  picture_fixtures::PngLayout wide;
  wide.width = over;
  wide.colorType = 0;
  // One gray byte per pixel in a single row, so the picture breaks the limit on one side while
  // staying small in memory.
  wide.rows.assign(static_cast<size_t>(over), 0);
  picture_fixtures::JpegLayout tall;
  tall.width = 1;
  tall.height = over;
  tall.components = 1;
  tall.samples.assign(static_cast<size_t>(over), 0);
  // Copied from the wide picture and trimmed by one pixel, so width is the only thing that
  // separates refused from accepted.
  picture_fixtures::PngLayout atLimit = wide;
  atLimit.width = Texture2D::kMaxPictureSide;
  atLimit.rows.resize(static_cast<size_t>(atLimit.width));

  Texture2D tex;
  EXPECT_FALSE(tex.LoadImage(picture_fixtures::EncodePng(wide)));
  // The limit is written out in these messages, so a change to kMaxPictureSide has to be made here
  // too.
  EXPECT_EQ(tex.lastError(), "not a valid PNG picture: 8193 x 1 is larger than 8192 x 8192");
  EXPECT_FALSE(tex.LoadImage(picture_fixtures::EncodeJpeg(tall)));
  EXPECT_EQ(tex.lastError(), "not a valid JPEG picture: 1 x 8193 is larger than 8192 x 8192");
  EXPECT_FALSE(tex.pixels());
  // Exactly 8192 is allowed, and two refusals beforehand do not stop the same texture from loading
  // a good picture.
  ASSERT_TRUE(tex.LoadImage(picture_fixtures::EncodePng(atLimit))) << tex.lastError();
  EXPECT_EQ(tex.width(), Texture2D::kMaxPictureSide);
}

// ---- sprites ----

TEST(PictureDecode, SpritesShareTheTexturesPixelsAndKeepThemWhenTheTextureReloads) {
  Texture2D tex;
  ASSERT_TRUE(tex.LoadImage(picture_fixtures::EncodePngRgba(3, 2, kRgba3x2)));
  Sprite s = Sprite::Create(tex, engine::Rect(0, 0, 3, 2));
  EXPECT_TRUE(s.created());
  EXPECT_EQ(s.rect(), engine::Rect(0, 0, 3, 2));
  // No pivot was passed, so this is the default, the centre, given as a fraction of the size.
  EXPECT_EQ(s.pivot(), engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(s.width(), 3);
  // The sprite refers to the texture's own buffer and makes no copy.
  EXPECT_EQ(s.pixels(), tex.pixels());

  // Reloading must give the texture a new buffer; writing into the old one would change the
  // picture under the sprite.
  ASSERT_TRUE(tex.LoadImage(picture_fixtures::SolidJpeg(8, 8, 0, 0, 0)));
  EXPECT_EQ(tex.width(), 8);
  EXPECT_EQ(s.width(), 3);  // the sprite still shows the first picture
  EXPECT_EQ(s.pixels()->rgba, kRgba3x2);

  // The 4 x 4 part at (2, 2) ends at 6, inside the reloaded 8 x 8 picture, and an explicit pivot
  // replaces the centre.
  Sprite part = Sprite::Create(tex, engine::Rect(2, 2, 4, 4), engine::Vector2(0, 1));
  EXPECT_EQ(part.rect(), engine::Rect(2, 2, 4, 4));
  EXPECT_EQ(part.pivot(), engine::Vector2(0, 1));
}

}  // namespace

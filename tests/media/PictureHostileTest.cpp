// Hostile picture files: truncated, not pictures at all, or claiming huge sizes.
// Each is refused from what it is (huge ones from the header, before pixel memory
// is taken) and a picture load into a UI object leaves the target as it was, with
// one log line.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/media/Assets.h"
#include "platform/media/ImageDecode.h"
#include "platform/ui/Image.h"
#include "platform/ui/PictureLoad.h"
#include "tests/media/PictureFixtures.h"
#include "tests/support/TestEngine.h"

namespace fs = std::filesystem;
using picture_fixtures::Bytes;

namespace {

Bytes Noise(size_t n, uint32_t seed) {
  Bytes b(n);
  for (auto& v : b) v = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 24);
  return b;
}

Bytes NoisyPng() { return picture_fixtures::EncodePngRgba(16, 12, Noise(16 * 12 * 4, 3)); }

Bytes NoisyJpeg() {
  picture_fixtures::JpegLayout j;
  j.width = 24;
  j.height = 16;
  j.samples = Noise(24 * 16 * 3, 5);
  return picture_fixtures::EncodeJpeg(j);
}

Bytes Cut(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + std::min(n, b.size())); }

void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// A PNG whose header claims w x h (the CRC made to match, so only the size is wrong).
Bytes PngClaiming(uint32_t w, uint32_t h) {
  Bytes b = NoisyPng();
  // Signature (8), IHDR length (4), "IHDR" (4), width, height, ..., CRC at 29.
  Put32(b, 16, w);
  Put32(b, 20, h);
  Put32(b, 29, static_cast<uint32_t>(crc32(0, b.data() + 12, 17)));
  return b;
}

// A JPEG whose frame header claims w x h.
Bytes JpegClaiming(uint16_t w, uint16_t h) {
  Bytes b = NoisyJpeg();
  for (size_t i = 2; i + 9 < b.size(); ++i) {
    if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
      b[i + 5] = static_cast<unsigned char>(h >> 8);
      b[i + 6] = static_cast<unsigned char>(h);
      b[i + 7] = static_cast<unsigned char>(w >> 8);
      b[i + 8] = static_cast<unsigned char>(w);
      return b;
    }
  }
  return {};
}

struct HostileCase {
  std::string name;
  Bytes data;
  std::string error;  // the start of the error text
};

std::vector<HostileCase> HostilePictures() {
  const Bytes png = NoisyPng(), jpeg = NoisyJpeg();
  std::vector<HostileCase> v;
  // Truncated.
  for (size_t n :
       {size_t{9}, size_t{33}, png.size() / 4, png.size() / 2, png.size() - 13, png.size() - 1})
    v.push_back({"png cut to " + std::to_string(n) + " bytes", Cut(png, n), "not a valid PNG"});
  for (size_t n : {size_t{4}, size_t{20}, size_t{200}, jpeg.size() / 2, jpeg.size() * 9 / 10})
    v.push_back({"jpeg cut to " + std::to_string(n) + " bytes", Cut(jpeg, n), "not a valid JPEG"});
  // Not pictures.
  v.push_back({"empty", {}, "no picture data"});
  v.push_back({"one byte", {0xFF}, "not a JPEG or PNG"});
  v.push_back({"text", Bytes{'<', 'h', 't', 'm', 'l', '>'}, "not a JPEG or PNG"});
  v.push_back({"zeros", Bytes(4096, 0), "not a JPEG or PNG"});
  v.push_back({"noise", Noise(4096, 9), "not a JPEG or PNG"});
  v.push_back(
      {"gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, "not a JPEG or PNG"});
  v.push_back({"bmp", Bytes{'B', 'M', 0x3e, 0, 0, 0, 0, 0, 0, 0, 0x3e, 0}, "not a JPEG or PNG"});
  Bytes pngThenNoise = Cut(png, 8);
  Bytes n = Noise(2048, 11);
  pngThenNoise.insert(pngThenNoise.end(), n.begin(), n.end());
  v.push_back({"png signature then noise", pngThenNoise, "not a valid PNG"});
  Bytes jpegThenNoise = Cut(jpeg, 3);
  jpegThenNoise.insert(jpegThenNoise.end(), n.begin(), n.end());
  v.push_back({"jpeg start then noise", jpegThenNoise, "not a valid JPEG"});
  // Huge, or no size at all.
  v.push_back({"png 8193 x 1", PngClaiming(8193, 1),
               "not a valid PNG picture: 8193 x 1 is larger than 8192 x 8192"});
  v.push_back({"png 5000 x 5000", PngClaiming(5000, 5000),
               "not a valid PNG picture: 5000 x 5000 needs 96 MiB decoded, more than 64 MiB"});
  v.push_back({"png 8192 x 8192", PngClaiming(8192, 8192),
               "not a valid PNG picture: 8192 x 8192 needs 256 MiB decoded, more than 64 MiB"});
  v.push_back({"png 65535 x 65535", PngClaiming(65535, 65535), "not a valid PNG"});
  v.push_back({"png 2^31 - 1 wide", PngClaiming(0x7fffffffu, 1), "not a valid PNG"});
  v.push_back({"png 0 x 0", PngClaiming(0, 0), "not a valid PNG"});
  v.push_back({"jpeg 5000 x 5000", JpegClaiming(5000, 5000),
               "not a valid JPEG picture: 5000 x 5000 needs 96 MiB decoded, more than 64 MiB"});
  v.push_back({"jpeg 65535 x 65535", JpegClaiming(65535, 65535), "not a valid JPEG"});
  v.push_back({"jpeg 8193 x 16", JpegClaiming(8193, 16),
               "not a valid JPEG picture: 8193 x 16 is larger than 8192 x 8192"});
  v.push_back({"jpeg 24 x 0", JpegClaiming(24, 0), "not a valid JPEG"});
  return v;
}

TEST(PictureHostile, EveryHostilePictureIsRefusedAndTheTextureKeepsItsPicture) {
  const Bytes good = picture_fixtures::EncodePngRgba(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
  const std::vector<HostileCase> cases = HostilePictures();
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Texture2D tex;
    ASSERT_TRUE(tex.LoadImage(good));
    const auto before = tex.pixels();
    EXPECT_FALSE(tex.LoadImage(c.data));
    EXPECT_EQ(tex.lastError().rfind(c.error, 0), 0u) << tex.lastError();
    EXPECT_EQ(tex.width(), 2);
    EXPECT_EQ(tex.height(), 1);
    EXPECT_EQ(tex.pixels(), before);
  }
  EXPECT_EQ(cases.size(), 30u);  // the count noted for the reliability figures
}

TEST(PictureHostile, TheSizeCapAllowsUpTo64MiBOfPixels) {
  // 4096 x 4096 is exactly 64 MiB: the header passes, so the (noise) data is read and
  // found short, which is a different refusal from the cap's.
  engine::Texture2D tex;
  EXPECT_FALSE(tex.LoadImage(PngClaiming(4096, 4096)));
  EXPECT_EQ(tex.lastError().find("MiB"), std::string::npos) << tex.lastError();
  EXPECT_FALSE(tex.LoadImage(PngClaiming(4096, 4097)));
  EXPECT_NE(tex.lastError().find("more than 64 MiB"), std::string::npos) << tex.lastError();
}

struct PictureHost : engine::Component {};

// Through the picture load a scene uses: the target's image keeps its sprite and
// stays hidden, and the log has exactly one line naming the file.
TEST(PictureHostile, APictureLoadLeavesItsTargetAsItWas) {
  if (!engine::Registry::Get().Has("PictureHost"))
    engine::Registry::Get().Component<PictureHost>("PictureHost");
  testing_support::TestEngine te;
  const fs::path dir = testing_support::MakeTempDir("hostile-pictures");
  auto* host = engine::GameObject::Create("host")->AddComponent<PictureHost>();
  engine::GameObject* panel = engine::GameObject::Create("panel");
  auto* image = panel->AddComponent<engine::Image>();
  for (const HostileCase& c : HostilePictures()) {
    SCOPED_TRACE(c.name);
    image->SetEnabled(false);
    image->sprite = engine::Sprite();
    image->sprite.path = "sprites/old.png";
    const fs::path file = dir / "UserSplash.jpg";
    picture_fixtures::WriteFile(file, c.data);
    te.log().Clear();
    std::vector<engine::PictureLoadResult> results;
    engine::StartPictureLoad(*host, "file:///" + file.string(),
                             engine::Ref<engine::GameObject>(panel),
                             [&](const engine::PictureLoadResult& r) { results.push_back(r); });
    te.Frames(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].ok);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(image->sprite.path, "sprites/old.png");
    EXPECT_FALSE(image->sprite.created());
    ASSERT_EQ(te.log().Lines().size(), 1u) << ::testing::PrintToString(te.log().Texts());
    const std::string& line = te.log().Lines()[0].text;
    EXPECT_EQ(line.rfind("filenotfound" + c.error, 0), 0u) << line;
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace

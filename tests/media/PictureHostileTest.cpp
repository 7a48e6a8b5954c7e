// Hostile picture files: truncated, not pictures at all, or claiming huge sizes.
// Each is refused from what it is (huge ones from the header, before pixel memory
// is taken) and a picture load into a UI object leaves the target as it was, with
// one log line.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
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

// A 1 x 1 picture with a text chunk right after its header whose length field claims
// PNG's largest chunk, 2^31 - 1 bytes, in a file of about 150.
Bytes PngWithTextClaiming2GiB(const std::string& type) {
  const Bytes png = picture_fixtures::EncodePngRgba(1, 1, {9, 8, 7, 255});
  const std::string text = "Comment";
  Bytes data(text.begin(), text.end());
  data.resize(data.size() + 62, 0);
  return picture_fixtures::WithPngChunk(png, type, data, 0x7fffffffu);
}

// A progressive JPEG of `side` x `side` cut to its first 2000 bytes: the header is whole,
// the scans are not there.
Bytes ProgressiveJpegCut(int side) {
  picture_fixtures::JpegLayout j;
  j.width = side;
  j.height = side;
  j.progressive = true;
  j.samples.assign(static_cast<size_t>(side) * side * 3, 90);
  return Cut(picture_fixtures::EncodeJpeg(j), 2000);
}

// A comment segment right after the start marker whose length claims 65535 bytes.
Bytes JpegWithLyingComment() {
  const Bytes jpeg = NoisyJpeg();
  Bytes b = {0xFF, 0xD8, 0xFF, 0xFE, 0xFF, 0xFF, 'h', 'i'};
  b.insert(b.end(), jpeg.begin() + 2, jpeg.end());
  return b;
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
  // Lengths that claim more than the file has.
  for (const char* type : {"tEXt", "zTXt", "iTXt"})
    v.push_back({std::string("png with a ") + type + " chunk claiming 2 GiB",
                 PngWithTextClaiming2GiB(type),
                 std::string("not a valid PNG picture: the \"") + type +
                     "\" chunk claims 2147483647 bytes, only 106 are left"});
  v.push_back(
      {"jpeg with a comment claiming 65535 bytes", JpegWithLyingComment(), "not a valid JPEG"});
  v.push_back({"progressive jpeg 2048 x 2048 cut to 2000 bytes", ProgressiveJpegCut(2048),
               "not a valid JPEG picture: 2048 x 2048 needs more picture data than the 2000 "
               "bytes there are"});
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
  EXPECT_EQ(cases.size(), 35u);  // the count noted for the reliability figures
}

TEST(PictureHostile, TheSizeCapAllowsUpTo64MiBOfPixels) {
  // 4096 x 4096 is exactly 64 MiB: the header passes, so the (noise) data is measured and
  // found short, which is a different refusal from the cap's.
  engine::Texture2D tex;
  EXPECT_FALSE(tex.LoadImage(PngClaiming(4096, 4096)));
  EXPECT_EQ(tex.lastError().find("MiB"), std::string::npos) << tex.lastError();
  EXPECT_FALSE(tex.LoadImage(PngClaiming(4096, 4097)));
  EXPECT_NE(tex.lastError().find("more than 64 MiB"), std::string::npos) << tex.lastError();
}

// Decodes `data` in a child process whose address space may grow by `budget` bytes at
// most, and returns the error text ("" when it decoded; "the child died" when it did not
// come back). libpng and libjpeg take memory with malloc, which no operator new counter
// sees, so the budget is the kernel's: a picture that tries to take more is refused for
// lack of memory (or kills the child), not with its own reason.
std::string DecodeWithin(const Bytes& data, size_t budget) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
      std::fclose(f);
    }
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
                         static_cast<rlim_t>(budget);
    const rlimit r{limit, limit};
    if (pages == 0 || ::setrlimit(RLIMIT_AS, &r) != 0) ::_exit(2);
    engine::PixelBuffer out;
    std::string error;
    if (engine::DecodePicture(data.data(), data.size(), 8192, out, error)) error.clear();
    if (::write(fds[1], error.data(), error.size()) != static_cast<ssize_t>(error.size()))
      ::_exit(3);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return "the child died";
  return text;
}

// The bytes a file claims are not taken before they are seen: each of these is refused for
// its own reason while the decoder has 32 MiB to grow into, whatever its header claims.
TEST(PictureHostile, ClaimedSizesAreRefusedWithoutTakingTheirMemory) {
  struct Claim {
    std::string name;
    Bytes data;
    std::string error;
  };
  std::vector<Claim> claims;
  for (const char* type : {"tEXt", "zTXt", "iTXt"})
    claims.push_back({type, PngWithTextClaiming2GiB(type),
                      std::string("not a valid PNG picture: the \"") + type +
                          "\" chunk claims 2147483647 bytes, only 106 are left"});
  claims.push_back({"png 4096 x 4096 from 800 bytes", PngClaiming(4096, 4096),
                    "not a valid PNG picture: 4096 x 4096 needs more pixel data than the "});
  claims.push_back({"progressive jpeg 4096 x 4096 cut", ProgressiveJpegCut(4096),
                    "not a valid JPEG picture: 4096 x 4096 needs more picture data than the "
                    "2000 bytes there are"});
  for (const Claim& c : claims) {
    SCOPED_TRACE(c.name);
    const std::string error = DecodeWithin(c.data, size_t{32} << 20);
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  // The same budget decodes a real picture.
  EXPECT_EQ(DecodeWithin(NoisyPng(), size_t{32} << 20), "");
}

// Text chunks are skipped, not refused: written by ordinary tools, with real content of
// any size, they leave the picture as it is.
TEST(PictureHostile, PicturesWithRealTextChunksStillDecode) {
  const Bytes rgba = Noise(4 * 3 * 4, 21);
  const Bytes png = picture_fixtures::EncodePngRgba(4, 3, rgba);
  const auto bytes = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  Bytes deflated(64);
  uLongf deflatedSize = deflated.size();
  const std::string said = "made for Ironvale";
  ASSERT_EQ(compress(deflated.data(), &deflatedSize, reinterpret_cast<const Bytef*>(said.data()),
                     said.size()),
            Z_OK);
  deflated.resize(deflatedSize);
  Bytes ztxt = bytes(std::string("Comment\0\0", 9));
  ztxt.insert(ztxt.end(), deflated.begin(), deflated.end());
  Bytes large = bytes(std::string("Comment\0", 8));
  large.resize(large.size() + (size_t{2} << 20), 'x');  // more than libpng's chunk buffer may take
  const std::vector<std::pair<std::string, Bytes>> chunks = {
      {"tEXt", bytes(std::string("Title\0Ironvale", 14))},
      {"zTXt", ztxt},
      {"iTXt", bytes(std::string("Comment\0\0\0\0\0made for Ironvale", 29))},
      {"tEXt", large},
  };
  for (const auto& [type, data] : chunks) {
    SCOPED_TRACE(type + " of " + std::to_string(data.size()) + " bytes");
    engine::PixelBuffer out;
    std::string error;
    const Bytes file = picture_fixtures::WithPngChunk(png, type, data);
    ASSERT_TRUE(engine::DecodePicture(file.data(), file.size(), 8192, out, error)) << error;
    EXPECT_EQ(out.width, 4);
    EXPECT_EQ(out.height, 3);
    EXPECT_EQ(out.rgba, rgba);
  }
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

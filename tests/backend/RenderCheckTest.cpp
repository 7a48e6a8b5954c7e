// The render check: the game draws a menu and a level in a real window under a
// virtual X display (Xvfb) and saves screenshots; what a person would see is
// checked in the pictures, where the engine says things are. Skipped when
// xvfb-run is not installed (tools/setup.sh installs it).
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  // A pixel by engine screen coordinates (origin bottom-left), 0..1 per channel.
  std::array<float, 3> At(float x, float y) const {
    const int px = std::clamp(static_cast<int>(x), 0, width - 1);
    const int py = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
    const uint8_t* p = &rgba[(static_cast<size_t>(py) * width + px) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
};

bool ReadPng(const fs::path& file, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

bool Near(const std::array<float, 3>& got, const nlohmann::json& want, float tol = 0.03f) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i].get<float>()) > tol) return false;
  return true;
}

std::string Show(const std::array<float, 3>& c) {
  return "[" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "]";
}

struct Vector2Px {
  float x, y;
};

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

const nlohmann::json* FindItem(const nlohmann::json& info, const std::string& object,
                               const std::string& kind) {
  for (const auto& item : info["ui"])
    if (item["object"] == object && item["kind"] == kind) return &item;
  return nullptr;
}

class RenderCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HaveXvfb()) return;
    dir_ = testing_support::MakeTempDir("render-check");
    const fs::path script = testing_support::SourceContentDir() / "tests/render/render_check.scn";
    // Under the sanitizers the OpenGL driver and D-Bus leave allocations behind
    // that LeakSanitizer reports after they are unloaded (no frames of ours): the
    // child runs without the leak check.
    const std::string cmd =
        "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x720x24\" \"" IRONVALE_EXE
        "\" --window --screen 1280x720 --seed 7 --script \"" +
        script.string() + "\" --data-dir \"" + (dir_ / "data").string() + "\" --screenshot-dir \"" +
        (dir_ / "shots").string() + "\" 2>\"" + (dir_ / "stderr.txt").string() + "\"";
    exitCode_ = std::system(cmd.c_str());
  }
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (tools/setup.sh installs it)";
    std::ifstream err(dir_ / "stderr.txt");
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    ASSERT_EQ(exitCode_, 0) << text;
  }
  void Load(const std::string& name, Picture& pic, nlohmann::json& info) {
    ASSERT_TRUE(ReadPng(dir_ / "shots" / (name + ".png"), pic)) << name << ".png";
    std::ifstream in(dir_ / "shots" / (name + ".json"));
    info = nlohmann::json::parse(in);
    ASSERT_EQ(pic.width, info["screen"][0].get<int>());
    ASSERT_EQ(pic.height, info["screen"][1].get<int>());
  }
  static inline fs::path dir_;
  static inline int exitCode_ = -1;
};

TEST_F(RenderCheck, ThePlayButtonShowsItsColourWhereItIs) {
  Picture pic;
  nlohmann::json info;
  Load("menu", pic, info);
  const nlohmann::json* play = FindItem(info, "Play", "image");
  ASSERT_NE(play, nullptr);
  const auto& r = (*play)["rect"];
  const float x = r[0].get<float>(), y = r[1].get<float>();
  const float w = r[2].get<float>(), h = r[3].get<float>();
  EXPECT_GT(w, 100.0f);
  // The upper middle of the button (its label sits in the lower part).
  const auto inside = pic.At(x + w / 2, y + h * 0.75f);
  EXPECT_TRUE(Near(inside, (*play)["color"])) << Show(inside);
  // Just outside it, the background.
  const nlohmann::json* bg = FindItem(info, "Background", "image");
  ASSERT_NE(bg, nullptr);
  const auto outside = pic.At(x - 20, y + h / 2);
  EXPECT_TRUE(Near(outside, (*bg)["color"])) << Show(outside);
}

TEST_F(RenderCheck, TheStatementTextIsDrawnInItsArea) {
  Picture pic;
  nlohmann::json info;
  Load("menu", pic, info);
  const nlohmann::json* text = FindItem(info, "Statement", "text");
  ASSERT_NE(text, nullptr);
  const auto& r = (*text)["rect"];
  int bright = 0, total = 0;
  for (float y = r[1].get<float>(); y < r[1].get<float>() + r[3].get<float>(); y += 2)
    for (float x = r[0].get<float>(); x < r[0].get<float>() + r[2].get<float>(); x += 2) {
      const auto c = pic.At(x, y);
      ++total;
      if (c[0] > 0.7f && c[1] > 0.7f && c[2] > 0.7f) ++bright;  // white letters on dark blue
    }
  EXPECT_GT(bright, total / 200) << "hardly any text pixels: " << bright << " of " << total;
  EXPECT_LT(bright, total / 2) << "the area is flooded, not lettered";
  // The label of the button too, inside the button.
  const nlohmann::json* label = FindItem(info, "Play Label", "text");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ((*label)["text"], "PLAY");
}

TEST_F(RenderCheck, TheSkyIsAboveTheHorizonAndTheGroundBelow) {
  Picture pic;
  nlohmann::json info;
  Load("level", pic, info);
  // The camera looks level from 1.6 m: the horizon is the middle of the picture.
  for (float x : {40.0f, 640.0f, 1240.0f}) {
    const auto sky = pic.At(x, pic.height - 30.0f);
    EXPECT_TRUE(Near(sky, info["sky"])) << "x " << x << " " << Show(sky);
  }
  const auto ground = pic.At(640, 40);
  EXPECT_GT(ground[1], ground[0]) << "green ground expected: " << Show(ground);
  EXPECT_GT(ground[1], ground[2]) << Show(ground);
  // The red crate in front of the camera, lit (not black) and not fogged to grey.
  const auto crate = pic.At(640, 290);
  EXPECT_GT(crate[0], 0.4f) << Show(crate);
  EXPECT_LT(crate[1], 0.25f) << Show(crate);
}

// The materials scene (tests/render/materials.json): the camera at (0, 1.6, -6)
// looks along +z with a 60 degree view, so a point (x, y, z) is on screen at
// 640 + f x / (z + 6), 360 + f (y - 1.6) / (z + 6) with f = 360 / tan 30 degrees.
Vector2Px OnScreen(float x, float y, float z) {
  const float f = 360.0f / std::tan(30.0f * 3.14159265f / 180.0f);
  return {640 + f * x / (z + 6), 360 + f * (y - 1.6f) / (z + 6)};
}

float Brightness(const std::array<float, 3>& c) { return c[0] + c[1] + c[2]; }

TEST_F(RenderCheck, ATexturedBoxShowsItsPicture) {
  Picture pic;
  nlohmann::json info;
  Load("materials_high", pic, info);
  // The box's front face (1.5 m, one tile of halves.png: blue left, yellow right).
  const Vector2Px left = OnScreen(2.5f - 0.375f, 1.5f, 1.25f);
  const Vector2Px right = OnScreen(2.5f + 0.375f, 1.5f, 1.25f);
  const auto l = pic.At(left.x, left.y), r = pic.At(right.x, right.y);
  EXPECT_GT(l[2], l[0] + 0.1f) << "blue half expected: " << Show(l);
  EXPECT_GT(r[0], r[2] + 0.1f) << "yellow half expected: " << Show(r);
  EXPECT_GT(r[1], r[2] + 0.1f) << Show(r);
}

TEST_F(RenderCheck, ABoxCastsAShadowOnTheGround) {
  // High quality only: Low draws no shadows.
  for (const char* shot : {"materials_high"}) {
    Picture pic;
    nlohmann::json info;
    Load(shot, pic, info);
    // The sun shines towards +x and +z: the box at (0, 0.5, 2) shadows the ground
    // on its right, and the ground on its left is in the sun.
    const Vector2Px shade = OnScreen(1.0f, 0, 2.2f), sun = OnScreen(-1.0f, 0, 2.2f);
    const auto inShadow = pic.At(shade.x, shade.y), inSun = pic.At(sun.x, sun.y);
    EXPECT_GT(Brightness(inSun), Brightness(inShadow) + 0.3f)
        << shot << ": sun " << Show(inSun) << " shadow " << Show(inShadow);
  }
}

TEST_F(RenderCheck, AModelIsDrawnWhereItsObjectIs) {
  Picture pic;
  nlohmann::json info;
  Load("materials_high", pic, info);
  // square.gltf: a 2 m magenta square fitted into the object's 1.5 m box.
  const Vector2Px at = OnScreen(-2.5f, 1.5f, 2);
  const auto c = pic.At(at.x, at.y);
  EXPECT_GT(c[0], c[1] + 0.4f) << "magenta expected: " << Show(c);
  EXPECT_GT(c[2], c[1] + 0.4f) << Show(c);
  // Fitted: past the 1.5 m box it is gone (unfitted it would reach twice as far).
  const Vector2Px out = OnScreen(-2.5f - 1.2f, 1.5f, 2);
  const auto o = pic.At(out.x, out.y);
  EXPECT_FALSE(o[0] > o[1] + 0.4f && o[2] > o[1] + 0.4f) << Show(o);
}

// Pixels along the slanted edges of the additive square over the sky that are
// neither sky nor the square's white.
int EdgeBlends(const Picture& pic, const nlohmann::json& sky) {
  const Vector2Px c = OnScreen(0, 3.6f, 4);
  int between = 0;
  for (float y = c.y - 50; y <= c.y + 50; y += 1)
    for (float x = c.x - 110; x <= c.x + 110; x += 1) {
      const auto p = pic.At(x, y);
      const bool white = p[0] > 0.97f && p[1] > 0.97f && p[2] > 0.97f;
      if (!white && !Near(p, sky, 0.02f)) ++between;
    }
  return between;
}

TEST_F(RenderCheck, HighQualitySmoothsEdgesAndLowDoesNot) {
  Picture high, low;
  nlohmann::json highInfo, lowInfo;
  Load("materials_high", high, highInfo);
  Load("materials_low", low, lowInfo);
  EXPECT_EQ(highInfo["render"]["quality"], "High");
  EXPECT_EQ(lowInfo["render"]["quality"], "Low");
  EXPECT_GT(highInfo["render"]["drawCalls"].get<int>(), 5);
  EXPECT_GT(EdgeBlends(high, highInfo["sky"]), 40);
  EXPECT_EQ(EdgeBlends(low, lowInfo["sky"]), 0);
}

}  // namespace

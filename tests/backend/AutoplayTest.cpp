// `ironvale --autoplay --headless`: the shipped input script plays the first
// level's road by itself (the README's play command falls back to it without a
// display), on a scratch data folder that leaves the player's saves alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

TEST(Autoplay, PlaysTheFirstLevelHeadlessOnAScratchFolder) {
  const fs::path dir = testing_support::MakeTempDir("autoplay");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  { std::ofstream(data / "keep.txt") << "the player's file\n"; }
  const std::string cmd = "\"" IRONVALE_EXE "\" --autoplay --headless --data-dir \"" +
                          data.string() + "\" 2>\"" + (dir / "err.txt").string() + "\"";
  const int rc = std::system(cmd.c_str());
  std::ifstream in(dir / "err.txt");
  const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(rc, 0) << err;
  EXPECT_NE(err.find("Autoplay finished after "), std::string::npos) << err;
  EXPECT_NE(err.find("in scene \"GamePlay 7\""), std::string::npos) << err;
  EXPECT_TRUE(fs::exists(data / "keep.txt"));
  EXPECT_FALSE(fs::exists(data / "settings.ivs")) << "the player's store is not touched";
  EXPECT_TRUE(fs::exists(data / "autoplay" / "settings.ivs"));
}

}  // namespace

// Every model, texture and picture the game ships is what the project's own tools
// make: each tool is run into a fresh folder and every file it writes must match the
// shipped one byte for byte, and every shipped file must be one it writes (so no
// file is edited by hand or brought in from elsewhere without its tool changing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::set<std::string> Names(const fs::path& dir, const std::set<std::string>& extensions) {
  std::set<std::string> out;
  if (!fs::is_directory(dir)) return out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && extensions.count(e.path().extension().string()))
      out.insert(e.path().filename().string());
  return out;
}

// Runs `command` (which writes into `made`), then compares folder by folder.
void ExpectSameAsShipped(const std::string& command, const fs::path& made,
                         const std::vector<std::pair<std::string, std::string>>& folders,
                         const std::set<std::string>& extensions) {
  ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
  const fs::path shipped = testing_support::SourceContentDir();
  for (const auto& [madeSub, shippedSub] : folders) {
    const std::set<std::string> ours = Names(made / madeSub, extensions);
    const std::set<std::string> theirs = Names(shipped / shippedSub, extensions);
    EXPECT_FALSE(ours.empty()) << madeSub;
    for (const std::string& name : theirs)
      EXPECT_TRUE(ours.count(name)) << shippedSub << "/" << name << " is not made by its tool";
    for (const std::string& name : ours) {
      if (!theirs.count(name)) {
        ADD_FAILURE() << shippedSub << "/" << name << " is made but not shipped";
        continue;
      }
      EXPECT_TRUE(Bytes(made / madeSub / name) == Bytes(shipped / shippedSub / name))
          << shippedSub << "/" << name << " differs from what its tool makes (run the tool)";
    }
  }
}

TEST(ShippedArt, ModelsAndTexturesAreWhatTheModelsToolMakes) {
  const fs::path dir = testing_support::MakeTempDir("made-models");
  ExpectSameAsShipped(std::string("\"") + IRONVALE_MAKE_MODELS + "\" \"" + dir.string() + "\"", dir,
                      {{"models", "assets/models"}, {"textures", "assets/textures"}},
                      {".glb", ".gltf", ".png"});
}

TEST(ShippedArt, PicturesAreWhatThePicturesToolMakes) {
  const fs::path dir = testing_support::MakeTempDir("made-pictures");
  fs::create_directories(dir / "ui");
  fs::create_directories(dir / "icons");
  ExpectSameAsShipped(
      std::string("\"") + IRONVALE_MAKE_PICTURES + "\" \"" + dir.string() + "\" \"" +
          (dir / "ui").string() + "\" \"" + (dir / "icons").string() + "\"",
      dir, {{"ui", "assets/ui"}, {".", "assets/streaming"}, {"icons", "packaging/icons"}},
      {".png", ".jpg", ".svg"});
}

}  // namespace

// Sub-paths that come from data stay inside their folder: canonical components are
// compared, so links that lead out and siblings with a longer name are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "menus/AGameUtils.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PathSafety.h"
#include "state/Keys.h"
#include "tests/support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

// root/streaming/{sub/nested/, out -> root/outside, twin -> root/streaming2,
// inner -> streaming/sub}, root/outside/, root/streaming2/.
class PathSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing_support::MakeTempDir("path-safety");
    streaming = root / "assets" / "streaming";
    fs::create_directories(streaming / "sub" / "nested");
    fs::create_directories(root / "assets" / "outside");
    fs::create_directories(root / "assets" / "streaming2");
    std::ofstream(streaming / "sub" / "UserSplash.jpg") << "x";
    std::ofstream(root / "assets" / "outside" / "UserSplash.jpg") << "x";
    fs::create_directory_symlink(root / "assets" / "outside", streaming / "out");
    fs::create_directory_symlink("../streaming2", streaming / "twin");
    fs::create_directory_symlink(streaming / "sub", streaming / "inner");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root, streaming;
};

struct SubPathCase {
  std::string relative;
  bool accepted;
};

const SubPathCase kSubPaths[] = {
    {"", true},
    {"UserSplash.jpg", true},
    {"sub/UserSplash.jpg", true},
    {"sub/nested/UserSplash.jpg", true},
    {"./sub/UserSplash.jpg", true},
    {"not/made/yet.jpg", true},
    {"..sub/x.jpg", true},  // a name starting with dots is not a parent step
    {"sub../x.jpg", true},
    {"inner/UserSplash.jpg", true},  // a link that stays inside
    {"my game/UserSplash.jpg", true},
    {"../UserSplash.jpg", false},
    {"..", false},
    {"sub/../../UserSplash.jpg", false},
    {"sub/nested/../../../x", false},
    {"..\\UserSplash.jpg", false},
    {"sub\\UserSplash.jpg", false},
    {"/etc/passwd", false},
    {"/", false},
    {"//server/share/x", false},
    {"C:UserSplash.jpg", false},
    {"C:\\Windows\\x", false},
    {"c:/x", false},
    {"sub/a:stream", false},
    {"%2e%2e/UserSplash.jpg", false},
    {"%2E%2E/UserSplash.jpg", false},
    {"sub/%2f..%2fx", false},
    {".%2e/x", false},
    {"out/UserSplash.jpg", false},  // a link inside that leads out
    {"out", false},
    {"twin/x.jpg", false},           // a link to the sibling "streaming2"
    {"../streaming2/x.jpg", false},  // the sibling named like the folder
    {std::string("sub/\0/x", 7), false},
    {"sub/\nx", false},
    {"sub/\x7fx", false},
};

TEST_F(PathSafety, SubPathsFromDataAreCheckedAgainstTheirFolder) {
  int refused = 0;
  for (const SubPathCase& c : kSubPaths) {
    SCOPED_TRACE(engine::log::Printable(c.relative));
    const std::string why = engine::SubPathRefusal(streaming, c.relative);
    EXPECT_EQ(why.empty(), c.accepted) << why;
    refused += !why.empty();
  }
  EXPECT_EQ(refused, 24);  // the count noted for the reliability figures
}

TEST_F(PathSafety, InsideMeansTheSameLeadingComponentsAfterCanonicalising) {
  struct Case {
    fs::path folder, candidate;
    bool inside;
  } cases[] = {
      {streaming, streaming, true},
      {streaming, streaming / "sub" / "nested", true},
      {streaming / "", streaming / "sub" / "", true},  // trailing separators
      {streaming, streaming / "sub" / ".." / "x", true},
      {streaming, root / "assets" / "streaming2", false},
      {streaming, root / "assets" / "streaming2" / "x", false},
      {streaming, root / "assets", false},
      {streaming, streaming / ".." / "streaming2", false},
      {streaming, streaming / "out" / "UserSplash.jpg", false},
      {streaming, streaming / "twin", false},
      {streaming, streaming / "inner" / "UserSplash.jpg", true},
      {streaming / "sub", streaming / "inner" / "x", true},  // the link resolves into it
      {streaming, fs::path(), false},
      {fs::path(), streaming, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string() + " | " + c.candidate.string());
    EXPECT_EQ(engine::IsInsideFolder(c.folder, c.candidate), c.inside);
  }
}

// The stored "GameId" goes through the same check, the file name joined on, so a
// link that escapes is refused with one error line even though its text looks fine.
TEST_F(PathSafety, GameIdPathsFollowLinksBeforeTheyAreUsed) {
  engine::EngineConfig config;
  config.contentDir = root;
  testing_support::TestEngine te(config);
  struct Case {
    const char* gameId;
    bool accepted;
  } cases[] = {
      {"", true},         {"sub/", true},   {"inner/", true},
      {"out/", false},    {"twin/", false}, {"../outside/", false},
      {"%2e%2e/", false}, {"C:", false},    {"../streaming2/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameId);
    te.log().Clear();
    engine::PlayerPrefs::SetString(ironvale::keys::GameId, c.gameId);
    bool logged = false;
    const std::string a = ironvale::AGameUtils::StreamingFilePath("UserSplash.jpg", &logged);
    const std::string b = ironvale::AGameUtils::StreamingFilePath("ConsentS1.jpg", &logged);
    EXPECT_EQ(a.empty(), !c.accepted);
    EXPECT_EQ(b.empty(), !c.accepted);
    const auto errors = te.log().Errors();
    ASSERT_EQ(errors.size(), c.accepted ? 0u : 1u) << ::testing::PrintToString(errors);
    if (!c.accepted) {
      EXPECT_EQ(errors[0].rfind("GameId \"", 0), 0u) << errors[0];
      EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
    } else {
      EXPECT_EQ(a, fs::absolute(streaming).string() + "/" + c.gameId + "UserSplash.jpg");
    }
  }
}

}  // namespace

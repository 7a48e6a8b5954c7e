// The build list: scenes by build index and name.
#include <gtest/gtest.h>

#include "platform/SceneFile.h"
#include "tests/scene/SceneTestTypes.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Checks how a build list turns into loadable scenes, from both ends. A good list is loaded
// through the engine, after which a scene can be picked by its index or its name and reports the
// index it was listed under. Bad lists go straight to ReadBuildList, which throws a
// SceneLoadError, while the engine's LoadBuildList turns such a failure into a false result and a
// log line.
TEST(BuildList, LoadsScenesByIndexAndName) {
  scene_test::RegisterSceneTestTypes();
  TestEngine te{scene_test::ContentConfig(scene_test::FixtureContent())};
  ASSERT_TRUE(te->LoadBuildList()) << ::testing::PrintToString(te.log().Errors());
  ASSERT_EQ(te->buildList().size(), 2u);
  EXPECT_EQ(te->buildList()[1].index, 1);
  EXPECT_EQ(te->buildList()[1].name, "Values");
  EXPECT_EQ(te->buildList()[1].file, "scenes/values.json");

  ASSERT_TRUE(te->LoadSceneNow(1));
  EXPECT_EQ(te->activeScene().name(), "Values");
  EXPECT_EQ(te->activeScene().buildIndex(), 1);
  ASSERT_TRUE(te->LoadSceneNow("Order"));
  EXPECT_EQ(te->activeScene().buildIndex(), 0);
  EXPECT_EQ(te->activeScene().roots().at(0)->name(), "Root");
}

// Each pair holds a document and a fragment its error must contain. Most documents break one rule
// and are otherwise well formed, so the fragment shows which check refused them.
TEST(BuildList, BadListsAreErrorsNamingTheFile) {
  scene_test::TempContent content;
  const std::pair<const char*, const char*> cases[] = {
      {"{\"scenes\": [", "JSON syntax error"},
      {R"([])", "expected {\"scenes\": [...]}"},
      {R"({})", "missing \"scenes\""},
      {R"({"scenes": [], "extra": 1})", "unknown key \"extra\""},
      {R"({"scenes": [{"index": 0, "name": "A"}]})", "scenes[0]: missing \"file\""},
      {R"({"scenes": [{"name": "A", "file": "a.json"}]})", "scenes[0]: missing \"index\""},
      {R"({"scenes": [{"index": 0, "file": "a.json"}]})", "scenes[0]: missing \"name\""},
      {R"({"scenes": [{"index": 0, "name": "A", "file": "a.json", "path": "x"}]})",
       "unknown key \"path\""},
      {R"({"scenes": [{"index": -1, "name": "A", "file": "a.json"}]})", "field \"index\""},
      {R"({"scenes": [{"index": "0", "name": "A", "file": "a.json"}]})", "field \"index\""},
      {R"({"scenes": [{"index": 0, "name": "", "file": "a.json"}]})", "field \"name\""},
      {R"({"scenes": [{"index": 0, "name": "A", "file": "../a.json"}]})", "field \"file\""},
      {R"({"scenes": [{"index": 0, "name": "A", "file": "/etc/a.json"}]})", "field \"file\""},
      {R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"},
                      {"index": 0, "name": "B", "file": "b.json"}]})",
       "scenes[1] (\"B\"): duplicate index 0"},
      {R"({"scenes": [{"index": 0, "name": "A", "file": "a.json"},
                      {"index": 1, "name": "A", "file": "b.json"}]})",
       "scenes[1]: duplicate name \"A\""},
  };
  int n = 0;
  for (auto& [json, expect] : cases) {
    SCOPED_TRACE(json);
    // A new file name for each case, so the name in the message can belong to this case alone.
    auto file = content.Write("build" + std::to_string(n++) + ".json", json);
    try {
      engine::ReadBuildList(file);
      ADD_FAILURE() << "accepted a bad build list";
    } catch (const engine::SceneLoadError& e) {
      const std::string m = e.what();
      // rfind with position 0 can match at the start alone, so this means the message begins with
      // the full path and a colon.
      EXPECT_EQ(m.rfind(file.string() + ":", 0), 0u) << m;
      EXPECT_NE(m.find(expect), std::string::npos) << m;
    }
  }
  // A missing file raises the same exception type as a malformed one, so callers need one handler.
  EXPECT_THROW(engine::ReadBuildList(content.dir() / "none.json"), engine::SceneLoadError);
}

TEST(BuildList, AnUnreadableListIsOneErrorLine) {
  scene_test::TempContent content;
  TestEngine te{scene_test::ContentConfig(content.dir())};
  // The content folder is empty, so the failure comes from opening the file and must reach the
  // caller as false, not as an exception.
  EXPECT_FALSE(te->LoadBuildList());
  ASSERT_EQ(te.log().Errors().size(), 1u);
  EXPECT_NE(te.log().Errors()[0].find("scenes/build.json: no such file"), std::string::npos);
}

}  // namespace

// Damaged scene and prefab files, loaded the way the game loads them: each gives one
// error line naming the file and the place, never a crash, and the running scene
// stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SceneFile.h"
#include "tests/scene/SceneTestTypes.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;

namespace {

struct DamageCase {
  std::string name;
  std::string content;
  std::string place;  // a part of the message that says where
};

const std::string kGood = R"({"objects": [
  {"name": "Root", "id": "root", "children": [
    {"name": "A", "components": [
      {"type": "SceneProbe", "count": 3, "speed": 1.5, "label": "a", "target": "#root",
       "offset": [1, 2, 3]}]}]}]})";

std::string Probe(const std::string& fields) {
  return R"({"objects": [{"name": "P", "components": [{"type": "SceneProbe", )" + fields + "}]}]}";
}

std::vector<DamageCase> DamagedScenes() {
  std::vector<DamageCase> v;
  // Truncated anywhere: each cut is a syntax error at a line and column.
  for (size_t cut : {size_t{1}, size_t{15}, size_t{40}, kGood.size() / 2, kGood.size() - 1})
    v.push_back({"cut to " + std::to_string(cut), kGood.substr(0, cut), "JSON syntax error"});
  v.push_back({"empty file", "", "JSON syntax error"});
  v.push_back({"white space only", "  \n\t\n", "JSON syntax error"});
  v.push_back({"a NUL byte inside", kGood.substr(0, 30) + std::string(1, '\0') + kGood.substr(30),
               "JSON syntax error"});
  v.push_back({"a NUL byte in a name",
               std::string(R"({"objects": [{"name": "A)") + std::string(1, '\0') + "B\"}]}",
               ":1:"});
  std::string garbage;
  uint32_t x = 99;
  for (int i = 0; i < 600; ++i) garbage += static_cast<char>((x = x * 69069u + 1u) >> 24);
  v.push_back({"binary garbage", garbage, ":1:"});
  v.push_back({"a byte order mark and garbage", "\xef\xbb\xbf\x01\x02", ":1:"});
  v.push_back({"invalid UTF-8 in a string", Probe("\"label\": \"\xff\xfe\""), "JSON syntax error"});
  // Wrong types and values.
  v.push_back({"objects not a list", R"({"objects": 5})", "objects"});
  v.push_back({"an int field given text", Probe(R"("count": "three")"), "field \"count\""});
  v.push_back({"an int field given a list", Probe(R"("count": [1])"), "field \"count\""});
  v.push_back({"a vector of two", Probe(R"("offset": [1, 2])"), "field \"offset\""});
  v.push_back({"a vector of text", Probe(R"("offset": ["a", "b", "c"])"), "field \"offset\""});
  v.push_back({"a bool given a number", Probe(R"("flag": 2)"), "field \"flag\""});
  v.push_back({"an unknown enum name", Probe(R"("kind": "Explode")"), "field \"kind\""});
  v.push_back({"a code-set field", Probe(R"("secret": 1)"), "field \"secret\""});
  v.push_back({"an unknown field", Probe(R"("cuont": 1)"), "cuont"});
  // Huge numbers.
  v.push_back(
      {"an int above its range", Probe(R"("count": 99999999999999999999)"), "field \"count\""});
  v.push_back({"an int below its range", Probe(R"("count": -3000000000)"), "field \"count\""});
  v.push_back({"an int one past its top", Probe(R"("count": 2147483648)"), "field \"count\""});
  v.push_back({"a whole float past an int's top", Probe(R"("count": 4e9)"), "field \"count\""});
  v.push_back({"a fraction for an int", Probe(R"("count": 1.5)"), "field \"count\""});
  v.push_back({"a float overflowing", Probe(R"("speed": 1e999)"),
               ":1:75: JSON error: number overflow parsing '1e999'"});
  v.push_back({"a float too large for a float", Probe(R"("speed": 1e300)"), "field \"speed\""});
  // Components and references.
  v.push_back({"an unknown component",
               R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})",
               "NoSuchThing"});
  v.push_back({"a component without a type",
               R"({"objects": [{"name": "A", "components": [{"count": 1}]}]})", "object \"A\""});
  v.push_back({"a reference to nothing", Probe(R"("target": "#nobody")"), "field \"target\""});
  v.push_back({"a reference of the wrong form", Probe(R"("target": "root")"), "field \"target\""});
  v.push_back({"a reference to a missing prefab", Probe(R"("spawn": "@prefabs/none.json")"),
               "field \"spawn\""});
  v.push_back({"a prefab path leaving the folder", Probe(R"("spawn": "@../../etc/x.json")"),
               "field \"spawn\""});
  v.push_back(
      {"a prefab path with a drive letter", Probe(R"("spawn": "@C:/x.json")"), "field \"spawn\""});
  v.push_back({"an absolute prefab path", Probe(R"("spawn": "@/etc/passwd")"), "field \"spawn\""});
  v.push_back({"an asset path with a control character", Probe("\"clip\": \"@a\\u0001b.wav\""),
               "field \"clip\""});
  // Deep nesting, in the JSON and in the object tree.
  v.push_back(
      {"deeply nested lists", std::string(100000, '[') + std::string(100000, ']'), "expected {"});
  std::string deep = R"({"name": "Leaf"})";
  for (int i = 0; i < 300; ++i)
    deep = R"({"name": "N)" + std::to_string(i) + R"(", "children": [)" + deep + "]}";
  v.push_back({"deeply nested objects", R"({"objects": [)" + deep + "]}", "nested too deeply"});
  return v;
}

class SceneDamage : public ::testing::Test {
 protected:
  void SetUp() override { scene_test::RegisterSceneTestTypes(); }
  scene_test::TempContent content_;
  TestEngine te{scene_test::ContentConfig(content_.dir())};
};

TEST_F(SceneDamage, EachDamagedSceneIsOneErrorNamingTheFileAndThePlace) {
  content_.Write("scenes/good.json", kGood);
  ASSERT_TRUE(te->LoadSceneNow("scenes/good.json")) << ::testing::PrintToString(te.log().Errors());
  const std::vector<DamageCase> cases = DamagedScenes();
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    content_.Write("scenes/bad.json", c.content);
    te.log().Clear();
    EXPECT_FALSE(te->LoadSceneNow("scenes/bad.json"));
    const auto errors = te.log().Errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("Scene load failed: scenes/bad.json:", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.place), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(te->activeScene().name(), "good");
  }
  EXPECT_EQ(cases.size(), 39u);  // the count noted for the reliability figures
}

// The same damage inside a prefab a scene names: the error names the scene's field,
// then the prefab file and the place inside it, and no broken template is kept.
TEST_F(SceneDamage, EachDamagedPrefabIsOneErrorNamingBothFilesAndThePlace) {
  content_.Write("scenes/good.json", kGood);
  ASSERT_TRUE(te->LoadSceneNow("scenes/good.json"));
  content_.Write("scenes/user.json", Probe(R"("spawn": "@prefabs/bad.json")"));
  const std::vector<DamageCase> cases = DamagedScenes();
  int n = 0;
  for (const DamageCase& c : cases) {
    if (c.content.find("prefabs/") != std::string::npos) continue;  // prefab paths themselves
    SCOPED_TRACE(c.name);
    ++n;
    content_.Write("prefabs/bad.json", c.content);
    te.log().Clear();
    EXPECT_FALSE(te->LoadSceneNow("scenes/user.json"));
    const auto errors = te.log().Errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("Scene load failed: scenes/user.json:", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("field \"spawn\": prefabs/bad.json:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.place), std::string::npos) << errors[0];
    EXPECT_EQ(te->activeScene().name(), "good");
  }
  EXPECT_TRUE(te->templates().objects().empty()) << "a broken prefab was kept";
  EXPECT_EQ(n, 38);
}

// The range checks refuse only what does not fit: the edges themselves still load.
TEST_F(SceneDamage, NumbersAtTheEdgesOfTheirFieldsStillLoad) {
  struct Case {
    const char* json;
    int count;
    float speed;
  } cases[] = {
      {R"("count": 2147483647, "speed": 3.4e38)", 2147483647, 3.4e38f},
      {R"("count": -2147483648, "speed": -3.4e38)", -2147483647 - 1, -3.4e38f},
      {R"("count": 1e2, "speed": 1e-300)", 100, 0.0f},
      {R"("count": -0.0, "speed": 0)", 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    content_.Write("scenes/edge.json", Probe(c.json));
    ASSERT_TRUE(te->LoadSceneNow("scenes/edge.json"))
        << ::testing::PrintToString(te.log().Errors());
    auto* probe = te->activeScene().objects()[0]->GetComponent<scene_test::SceneProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, c.count);
    EXPECT_FLOAT_EQ(probe->speed, c.speed);
  }
}

}  // namespace

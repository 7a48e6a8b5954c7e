// Damaged scene and prefab files, loaded the way the game loads them: each gives one
// error line naming the file and the place, never a crash, and the running scene
// stays.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/SceneFile.h"
#include "platform/Transform.h"
#include "tests/scene/SceneTestTypes.h"
#include "tests/support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Feeds one table of damaged documents through the normal load path, first as a scene and then as
// a prefab that a healthy scene refers to. Each case overwrites the same file, loads it, and
// expects a single short log line that contains the case's place text, with the earlier good scene
// still active. The later tests guard the other side of the limits: values that just fit must
// load, and files of the wrong size or kind must be turned away. Both table tests also fix the
// number of cases, so adding a row means changing both counts.
struct DamageCase {
  std::string name;
  std::string content;
  std::string place;  // a part of the message that says where
};

// The base for the truncated cases. It has to stay longer than 40 characters, and it must load by
// itself, since both table tests use it as the scene that survives.
const std::string kGood = R"({"objects": [
  {"name": "Root", "id": "root", "children": [
    {"name": "A", "components": [
      {"type": "SceneProbe", "count": 3, "speed": 1.5, "label": "a", "target": "#root",
       "offset": [1, 2, 3]}]}]}]})";

// Pastes the text in as JSON members after the type, unescaped, so a case can break the syntax as
// well as the values. The fixed text before it is 65 characters long, and expected columns depend
// on that: in "speed": 1e999 the number starts at column 75.
std::string Probe(const std::string& fields) {
  return R"({"objects": [{"name": "P", "components": [{"type": "SceneProbe", )" + fields + "}]}]}";
}

// No raw control byte and nothing that is not UTF-8 (the 0xff of a damaged file).
bool Printable(const std::string& s) {
  // Read as unsigned char because plain char may be signed, and 0xff would then be -1: below 0x20,
  // and never equal to 0xff or 0xfe.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f || c == 0xff || c == 0xfe) return false;
  return true;
}

std::vector<DamageCase> DamagedScenes() {
  std::vector<DamageCase> v;
  // Truncated anywhere: each cut is a syntax error at a line and column.
  for (size_t cut : {size_t{1}, size_t{15}, size_t{40}, kGood.size() / 2, kGood.size() - 1})
    v.push_back({"cut to " + std::to_string(cut), kGood.substr(0, cut), "JSON syntax error"});
  v.push_back({"empty file", "", "JSON syntax error"});
  v.push_back({"white space only", "  \n\t\n", "JSON syntax error"});
  // The NUL is added through std::string(1, '\0'), since a string built from a plain literal would
  // end at that byte.
  v.push_back({"a NUL byte inside", kGood.substr(0, 30) + std::string(1, '\0') + kGood.substr(30),
               "JSON syntax error"});
  v.push_back({"a NUL byte in a name",
               std::string(R"({"objects": [{"name": "A)") + std::string(1, '\0') + "B\"}]}",
               ":1:"});
  std::string garbage;
  uint32_t x = 99;
  // A fixed seed gives the same bytes on every run, and unsigned arithmetic wraps in a defined
  // way. The top byte of each value is used: 99 * 69069 + 1 = 6837832 is below 2^24, so the first
  // byte is 0.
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
  // The top of an int is 2147483647. A check made after narrowing would see a negative number here
  // and let it pass.
  v.push_back({"an int one past its top", Probe(R"("count": 2147483648)"), "field \"count\""});
  v.push_back({"a whole float past an int's top", Probe(R"("count": 4e9)"), "field \"count\""});
  v.push_back({"a fraction for an int", Probe(R"("count": 1.5)"), "field \"count\""});
  // Too large even for a double, so the parser stops before there is a field to name. The next
  // case, 1e300, does fit a double and is refused later, by the field's own check.
  v.push_back({"a float overflowing", Probe(R"("speed": 1e999)"),
               ":1:75: JSON error: number overflow parsing '1e999'"});
  v.push_back({"a float too large for a float", Probe(R"("speed": 1e300)"), "field \"speed\""});
  // Floats inside vectors, colours and rotations are range-checked like plain ones.
  v.push_back({"a vector past a float's top", Probe(R"("offset": [3.5e38, 0, 0])"),
               "field \"offset\": expected [x, y, z] of finite numbers in range"});
  v.push_back({"a vector past a float's top, second", Probe(R"("offset": [0, 1e39, 0])"),
               "field \"offset\""});
  v.push_back(
      {"a vector past a float's bottom", Probe(R"("offset": [0, 0, -1e39])"), "field \"offset\""});
  v.push_back({"a colour past a float's top", Probe(R"("tint": [1, 1e39, 0])"), "field \"tint\""});
  v.push_back({"a position past a float's top",
               R"({"objects": [{"name": "P", "position": [3.5e38, 0, 0]}]})",
               "field \"position\": expected [x, y, z] of finite numbers in range, found an "
               "array [3.5e+38,0,0]"});
  v.push_back({"a rotation past a float's top",
               R"({"objects": [{"name": "P", "rotation": [0, 0, 0, 1e39]}]})",
               "field \"rotation\""});
  v.push_back({"a scale past a float's bottom",
               R"({"objects": [{"name": "P", "scale": [1, -3.5e38, 1]}]})", "field \"scale\""});
  // Raw bytes in a syntax error are shown escaped, never written to the log as they are.
  v.push_back({"a control byte where a value goes", "{\"objects\": [\x01]}",
               ":1:14: JSON syntax error: syntax error while parsing value - invalid literal; "
               "last read: '\"objects\": [\\x01'"});
  v.push_back({"a 0xff byte where a value goes", "{\"objects\": [\xff]}", "[\\xff'"});
  v.push_back({"a control byte in a string",
               Probe("\"label\": \"a\x01"
                     "b\""),
               "must be escaped to \\u0001; last read: '\"a\\x01'"});
  // The token read so far is the opening quote, 100000 letters and the bad byte: 100002 bytes. The
  // message keeps its last 40 bytes, 39 letters and the escaped byte, so a huge token cannot flood
  // the log.
  v.push_back({"a long string cut by a bad byte",
               Probe("\"label\": \"" + std::string(100000, 'x') + "\xff\""),
               "last read: '..." + std::string(39, 'x') + "\\xff' (100002 bytes)"});
  // Components and references.
  v.push_back({"an unknown component",
               R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})",
               "NoSuchThing"});
  v.push_back({"a component without a type",
               R"({"objects": [{"name": "A", "components": [{"count": 1}]}]})", "object \"A\""});
  v.push_back({"a reference to nothing", Probe(R"("target": "#nobody")"), "field \"target\""});
  // Lacks the leading # that marks a reference to an id, so it is refused for its form before any
  // lookup matters.
  v.push_back({"a reference of the wrong form", Probe(R"("target": "root")"), "field \"target\""});
  v.push_back({"a reference to a missing prefab", Probe(R"("spawn": "@prefabs/none.json")"),
               "field \"spawn\""});
  v.push_back({"a prefab path leaving the folder", Probe(R"("spawn": "@../../etc/x.json")"),
               "field \"spawn\""});
  v.push_back(
      {"a prefab path with a drive letter", Probe(R"("spawn": "@C:/x.json")"), "field \"spawn\""});
  v.push_back({"an absolute prefab path", Probe(R"("spawn": "@/etc/passwd")"), "field \"spawn\""});
  // The backslash is doubled, so the file holds a legal JSON escape and parses. The control
  // character exists only in the decoded string, which leaves the refusal to the field check.
  v.push_back({"an asset path with a control character", Probe("\"clip\": \"@a\\u0001b.wav\""),
               "field \"clip\""});
  // Deep nesting, in the JSON and in the object tree.
  // Refused while the file is read: nothing serialises, copies or compares a value
  // that deep afterwards (each of those recurses once a level).
  v.push_back({"deeply nested lists", std::string(100000, '[') + std::string(100000, ']'),
               ":1:513: JSON nested too deeply"});
  const std::string deepList = std::string(70000, '[') + std::string(70000, ']');
  v.push_back({"a field nested 70,000 deep", Probe("\"offset\": " + deepList),
               "JSON nested too deeply (more than 512 levels"});
  // Three levels are open before the list, and 39 characters come before it. The 513th level is
  // therefore the list's 510th bracket, at column 39 + 510 = 549.
  v.push_back({"a position nested 70,000 deep",
               R"({"objects": [{"name": "P", "position": )" + deepList + "}]}",
               ":1:549: JSON nested too deeply"});
  v.push_back({"a field of objects nested 70,000 deep",
               Probe("\"goal\": " +
                     [] {
                       std::string o;
                       for (int i = 0; i < 70000; ++i) o += "{\"a\": ";
                       return o + "1" + std::string(70000, '}');
                     }()),
               "JSON nested too deeply"});
  std::string deep = R"({"name": "Leaf"})";
  // Wraps from the leaf outwards, so N299 ends up outermost. Each wrap adds an object and a list,
  // two JSON levels: with the two outer ones and the leaf that makes 603, beyond the 512 allowed.
  for (int i = 0; i < 300; ++i)
    deep = R"({"name": "N)" + std::to_string(i) + R"(", "children": [)" + deep + "]}";
  v.push_back({"deeply nested objects", R"({"objects": [)" + deep + "]}", "nested too deeply"});
  return v;
}

class SceneDamage : public ::testing::Test {
 protected:
  void SetUp() override { scene_test::RegisterSceneTestTypes(); }
  // Declared before te because the engine's configuration needs its folder. Members are destroyed
  // in reverse order, so the folder also outlasts the engine.
  scene_test::TempContent content_;
  TestEngine te{scene_test::ContentConfig(content_.dir())};
};

TEST_F(SceneDamage, EachDamagedSceneIsOneErrorNamingTheFileAndThePlace) {
  content_.Write("scenes/good.json", kGood);
  // The running scene must exist first, or the check after each failure that "good" is still
  // active would have nothing to protect.
  ASSERT_TRUE(te->LoadSceneNow("scenes/good.json")) << ::testing::PrintToString(te.log().Errors());
  const std::vector<DamageCase> cases = DamagedScenes();
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    content_.Write("scenes/bad.json", c.content);
    // Cleared for each case, so that the count of one error below speaks of this load alone.
    te.log().Clear();
    EXPECT_FALSE(te->LoadSceneNow("scenes/bad.json"));
    const auto errors = te.log().Errors();
    // An ASSERT, because the lines below index errors[0], which does not exist if nothing was
    // logged.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("Scene load failed: scenes/bad.json:", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.place), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << "one line";
    EXPECT_TRUE(Printable(errors[0])) << errors[0];
    // Holds even for inputs of more than 100000 bytes, so messages must shorten what they quote.
    EXPECT_LT(errors[0].size(), 600u) << errors[0];
    EXPECT_EQ(te->activeScene().name(), "good");
  }
  EXPECT_EQ(cases.size(), 53u);  // the count noted for the reliability figures
}

// The same damage inside a prefab a scene names: the error names the scene's field,
// then the prefab file and the place inside it, and no broken template is kept.
TEST_F(SceneDamage, EachDamagedPrefabIsOneErrorNamingBothFilesAndThePlace) {
  content_.Write("scenes/good.json", kGood);
  ASSERT_TRUE(te->LoadSceneNow("scenes/good.json"));
  // Written once: the scene stays valid throughout, and it is the prefab it names that changes
  // from case to case.
  content_.Write("scenes/user.json", Probe(R"("spawn": "@prefabs/bad.json")"));
  const std::vector<DamageCase> cases = DamagedScenes();
  int n = 0;
  for (const DamageCase& c : cases) {
    // Skips the one case whose content names a path under prefabs/, which is why 52 of the 53
    // cases run here.
    if (c.content.find("prefabs/") != std::string::npos) continue;  // prefab paths themselves
    SCOPED_TRACE(c.name);
    ++n;
    // The path is the same each time, so a template or failure remembered from the last case would
    // show up as the wrong place text.
    content_.Write("prefabs/bad.json", c.content);
    te.log().Clear();
    EXPECT_FALSE(te->LoadSceneNow("scenes/user.json"));
    const auto errors = te.log().Errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("Scene load failed: scenes/user.json:", 0), 0u) << errors[0];
    // The two places are chained: the scene's field first, then the prefab file, whose own error
    // text follows.
    EXPECT_NE(errors[0].find("field \"spawn\": prefabs/bad.json:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.place), std::string::npos) << errors[0];
    EXPECT_TRUE(Printable(errors[0])) << errors[0];
    EXPECT_EQ(te->activeScene().name(), "good");
  }
  EXPECT_TRUE(te->templates().objects().empty()) << "a broken prefab was kept";
  EXPECT_EQ(n, 52);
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
  // The rows end just inside what fits: 3.4e38 is under a float's top of about 3.4028e38, 1e2 is a
  // whole number and becomes 100, and 1e-300 is too small for a float and becomes 0. The lowest
  // int is written as -2147483647 - 1 because 2147483648 by itself is not an int literal.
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

// A float's own limits still load in a vector, a position and a colour.
TEST_F(SceneDamage, VectorsAtAFloatsLimitsStillLoad) {
  // The long number is the largest float written out as a double, so it must pass a check that
  // accepts the limit itself and convert without rounding.
  content_.Write("scenes/edge.json",
                 R"({"objects": [{"name": "P", "position": [3.4028234663852886e38, 0, 0],
                     "scale": [1, -3.4028234663852886e38, 1], "components": [{"type":
                     "SceneProbe", "offset": [0, 0, -3.4028234663852886e38]}]}]})");
  ASSERT_TRUE(te->LoadSceneNow("scenes/edge.json")) << ::testing::PrintToString(te.log().Errors());
  engine::GameObject* p = te->activeScene().objects()[0].get();
  constexpr float kMax = std::numeric_limits<float>::max();
  // Compared exactly, without a tolerance: a value that was clamped to something lower or turned
  // into infinity would fail.
  EXPECT_EQ(p->transform()->localPosition().x, kMax);
  EXPECT_EQ(p->transform()->localScale().y, -kMax);
  EXPECT_EQ(p->GetComponent<scene_test::SceneProbe>()->offset.z, -kMax);
}

// A scene file far past the cap, or one that is not a file, is one line naming it: the
// size is read before anything else (the sparse gigabyte is never allocated), and a
// FIFO is never opened for a blocking read.
TEST_F(SceneDamage, HugeFilesAndFifosAreRefusedBeforeTheyAreRead) {
  const std::filesystem::path huge = content_.Write("scenes/huge.json", "");
  // Growing the empty file sets its length to 2^30 = 1073741824 bytes without writing them.
  std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);
  const std::filesystem::path fifo = content_.dir() / "scenes/fifo.json";
  // Opening a FIFO for reading normally waits until a writer appears, and there is none here, so a
  // loader that just opened it would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  content_.Write("scenes/user.json", Probe(R"("spawn": "@prefabs/huge.json")"));
  // Nothing has been written under prefabs/ yet, and a hard link needs its folder to exist.
  std::filesystem::create_directories(content_.dir() / "prefabs");
  // Gives the same large file a second name, so the prefab path is tested without creating another
  // one.
  std::filesystem::create_hard_link(huge, content_.dir() / "prefabs/huge.json");
  const struct {
    const char* scene;
    std::string line;
  } cases[] = {
      {"scenes/huge.json",
       "Scene load failed: scenes/huge.json: the file is 1073741824 bytes, more than the "
       "67108864 allowed"},
      {"scenes/fifo.json", "Scene load failed: scenes/fifo.json: the file is not a regular file"},
      {"scenes/user.json",
       "Scene load failed: scenes/user.json: object \"P\", component SceneProbe, field "
       "\"spawn\": prefabs/huge.json: the file is 1073741824 bytes, more than the 67108864 "
       "allowed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    te.log().Clear();
    EXPECT_FALSE(te->LoadSceneNow(c.scene));
    // Compares the whole log with one complete line, so an extra error or a change in wording
    // fails. The limit in the text, 67108864, is 2^26 bytes, a sixteenth of the file's size.
    EXPECT_EQ(te.log().Errors(), std::vector<std::string>{c.line});
  }
}

}  // namespace

// Bad scene files: every kind of mistake is a SceneLoadError naming the file, the
// object and the field, and a failed load leaves the running scene alone.
#include <gtest/gtest.h>

#include "platform/SceneFile.h"
#include "tests/scene/SceneTestTypes.h"
#include "tests/support/TestEngine.h"

using scene_test::Events;
using testing_support::TestEngine;

namespace {

// Feeds malformed scene files to the loader, then checks the error text and what is left behind.
// The main test is a table: each row's JSON is written to a temporary content folder and built
// into a fresh scene, which must throw SceneLoadError with the row's substrings and stay empty.
// Later tests pin whole messages, and the last goes through LoadSceneNow, which reports failure by
// returning false and logging. Events() records component callbacks and outlives a single test, so
// SetUp empties it before each one.
struct BadCase {
  // Doubles as the trace label and the file name: "syntax" is written to scenes/syntax.json, so it
  // has to be unique and valid in a path.
  const char* name;
  std::string json;
  std::vector<std::string> expect;  // substrings of the message, besides the file name
};

// The %s is a plain text marker, not a printf format. Object A has no explicit id, so "#A" in a
// row's fields refers to this object by its name.
const char* kProbe = R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", %s}]}]})";

// Takes one or more "key": value pairs without a leading comma, since the template already has
// one. The text "count": 1.5 gives {"type": "SceneProbe", "count": 1.5}.
std::string WithProbe(const std::string& fields) {
  std::string s = kProbe;
  s.replace(s.find("%s"), 2, fields);
  return s;
}

class SceneErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_test::RegisterSceneTestTypes();
    Events().clear();
  }
  // Must be declared before te, whose initializer calls content_.dir(). Destruction runs in
  // reverse, so the engine goes before the folder it reads from.
  scene_test::TempContent content_;
  TestEngine te{scene_test::ContentConfig(content_.dir())};
};

// Positions in the syntax rows count from 1. In "syntax" the second line is two spaces, then
// {"name": "A" up to column 14, a comma at 15 and the unexpected one at 16. In "syntax_at_end" the
// text is 13 characters long, so the error sits just past it, at 14.
TEST_F(SceneErrors, EachBadInputNamesFileObjectAndField) {
  // Has to exist before the loop reaches "prefab_broken". Its own fault is a reference that does
  // not resolve, so the expected message chains the outer field, the prefab's path and the
  // position inside the prefab.
  content_.Write(
      "prefabs/broken.json",
      R"({"objects": [{"name": "Shell", "components": [{"type": "SceneProbe", "target": "#nowhere"}]}]})");
  // An object without a usable name is located by index, as in children[0]; otherwise by its path,
  // as in Box/Crate. Where no id is given the name serves as one, which is why two objects called
  // Crate under different parents collide. In "asset_escapes_deeper" the path enters assets, steps
  // back to the content folder and then above it, so looking for a leading ".." would not catch
  // it.
  std::vector<BadCase> cases = {
      {"syntax",
       "{\"objects\": [\n  {\"name\": \"A\",, }\n]}",
       {":2:16: JSON syntax error", "unexpected ','"}},
      {"syntax_at_end", "{\"objects\": [", {":1:14: JSON syntax error"}},
      {"duplicate_json_key",
       R"({"objects": [{"name": "A", "name": "B"}]})",
       {"key \"name\" appears twice"}},
      {"top_not_object", "[1, 2]", {"expected {\"objects\": [...]}"}},
      {"top_unknown_key", R"({"objects": [], "objets": []})", {"unknown key \"objets\""}},
      {"top_missing_objects", "{}", {"missing \"objects\""}},
      {"object_not_object", R"({"objects": [3]})", {"objects[0]", "expected an object"}},
      {"missing_name",
       R"({"objects": [{"name": "C", "children": [{"id": "x"}]}]})",
       {"object \"C\", children[0]", "missing \"name\""}},
      {"name_not_string",
       R"({"objects": [{"name": 4}]})",
       {"objects[0]", "\"name\" must be a string"}},
      {"unknown_object_key",
       R"({"objects": [{"name": "Canvas", "children": [{"name": "Panel", "positon": [0, 0, 0]}]}]})",
       {"object \"Canvas/Panel\"", "unknown key \"positon\""}},
      {"bad_position",
       R"({"objects": [{"name": "A", "position": [1, 2]}]})",
       {"object \"A\", field \"position\"", "expected [x, y, z]"}},
      {"bad_rotation",
       R"({"objects": [{"name": "A", "rotation": "up"}]})",
       {"object \"A\", field \"rotation\""}},
      {"bad_active",
       R"({"objects": [{"name": "A", "active": 1}]})",
       {"object \"A\", field \"active\"", "expected a bool"}},
      {"bad_id", R"({"objects": [{"name": "A", "id": ""}]})", {"object \"A\", field \"id\""}},
      {"duplicate_id",
       R"({"objects": [{"name": "Crate"}, {"name": "Box", "children": [{"name": "Crate"}]}]})",
       {"object \"Box/Crate\"", "duplicate id \"Crate\"", "object \"Crate\""}},
      {"duplicate_explicit_id",
       R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
       {"object \"B\" (id \"x\")", "duplicate id \"x\""}},
      {"unknown_component",
       R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       {"object \"A\", components[0]", "unknown component type \"Nope\""}},
      {"component_without_type",
       R"({"objects": [{"name": "A", "components": [{"enabled": true}]}]})",
       {"object \"A\", components[0]", "missing \"type\""}},
      {"transform_component",
       R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
       {"object \"A\", components[0]", "Transform"}},
      {"bad_enabled",
       WithProbe(R"("enabled": "yes")"),
       {"object \"A\", component SceneProbe, field \"enabled\"", "expected a bool"}},
      {"unknown_field",
       WithProbe(R"("cuont": 1)"),
       {"object \"A\", component SceneProbe, field \"cuont\"", "no such field"}},
      {"code_set_field",
       WithProbe(R"("secret": 1)"),
       {"object \"A\", component SceneProbe, field \"secret\"", "set by the game's code"}},
      {"wrong_type",
       WithProbe(R"("count": "three")"),
       {"component SceneProbe, field \"count\"", "expected an integer"}},
      {"fraction_for_int", WithProbe(R"("count": 1.5)"), {"field \"count\""}},
      {"bad_enum",
       WithProbe(R"("kind": "Kil")"),
       {"field \"kind\"", "unknown value \"Kil\"", "Secure, Kill, Rescue"}},
      {"bad_colour", WithProbe(R"("tint": "#GG0000")"), {"field \"tint\"", "colour"}},
      {"dangling_ref",
       WithProbe(R"("target": "#ghost")"),
       {"field \"target\"", "no object with id \"ghost\""}},
      {"ref_without_marker",
       WithProbe(R"("target": "ghost")"),
       {"field \"target\"", "expected a reference"}},
      {"ref_to_missing_component",
       WithProbe(R"("marker": "#A")"),
       {"field \"marker\"", "object \"A\" has no SceneMarker"}},
      {"bad_vector_element", WithProbe(R"("list": ["#A", 5])"), {"field \"list\"", "[1]"}},
      {"dangling_ref_in_record",
       WithProbe(R"("goal": {"type": "Kill", "AsociatedObjects": [{"AObject": "#crate9"}]})"),
       {"field \"goal\"", "AsociatedObjects: [0]: AObject: no object with id \"crate9\""}},
      {"unknown_record_field",
       WithProbe(R"("goal": {"tpye": "Kill"})"),
       {"field \"goal\"", "unknown field \"tpye\""}},
      {"asset_escapes",
       WithProbe(R"("clip": "@../secret.wav")"),
       {"field \"clip\"", "outside the content folder"}},
      {"asset_escapes_deeper",
       WithProbe(R"("clip": "@assets/../../secret.wav")"),
       {"field \"clip\"", "outside the content folder"}},
      {"asset_absolute",
       WithProbe(R"("clip": "@/etc/passwd")"),
       {"field \"clip\"", "relative to the content folder"}},
      {"prefab_escapes",
       WithProbe(R"("spawn": "@../x.json")"),
       {"field \"spawn\"", "outside the content folder"}},
      {"prefab_missing",
       WithProbe(R"("spawn": "@prefabs/none.json")"),
       {"field \"spawn\"", "prefabs/none.json: no such file"}},
      {"prefab_broken",
       WithProbe(R"("spawn": "@prefabs/broken.json")"),
       {"field \"spawn\": prefabs/broken.json: object \"Shell\", component SceneProbe, field "
        "\"target\"",
        "no object with id \"nowhere\""}},
  };
  // Wraps from the inside out: N0 holds Leaf, N1 holds N0, and N199 ends up outermost, giving 201
  // nested objects.
  std::string deep = R"({"name": "Leaf"})";
  for (int i = 0; i < 200; ++i)
    deep = R"({"name": "N)" + std::to_string(i) + R"(", "children": [)" + deep + "]}";
  cases.push_back({"too_deep", R"({"objects": [)" + deep + "]}", {"nested too deeply"}});
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string rel = std::string("scenes/") + c.name + ".json";
    auto file = content_.Write(rel, c.json);
    // A new scene for each row, so objects left by one failure cannot hide or cause another.
    engine::Scene target(&te.get(), "t", false);
    try {
      engine::BuildSceneFromFile(file, target, te.get());
      // ADD_FAILURE records the problem and lets the remaining rows run, where FAIL would leave
      // the test at the first one.
      ADD_FAILURE() << "loaded without an error";
    } catch (const engine::SceneLoadError& e) {
      const std::string m = e.what();
      // rfind with start 0 can match only at the beginning, so this is a prefix test. The colon
      // after the file name is also the one that opens ":2:16:" in the syntax rows.
      EXPECT_EQ(m.rfind(rel + ":", 0), 0u) << m;
      for (const std::string& part : c.expect) EXPECT_NE(m.find(part), std::string::npos) << m;
    }
    EXPECT_TRUE(target.objects().empty()) << "a failed file left objects behind";
  }
  // Prefabs are built into the engine's template store, not the target scene, so the Shell from
  // broken.json has to be looked for here as well.
  EXPECT_TRUE(te->templates().objects().empty()) << "a broken prefab was kept";
  EXPECT_TRUE(Events().empty());
}

// Ids are matched with case: "#pausepanel" does not find the object PausePanel. The whole message
// is compared, so any change of wording or punctuation shows up here.
TEST_F(SceneErrors, MessageForADanglingPanelReference) {
  auto file = content_.Write("scenes/level.json", R"({"objects": [
    {"name": "Canvas", "children": [
      {"name": "PausePanel", "components": [{"type": "SceneProbe", "target": "#pausepanel"}]}]}]})");
  engine::Scene target(&te.get(), "t", false);
  try {
    engine::BuildSceneFromFile(file, target, te.get());
    FAIL() << "loaded without an error";
  } catch (const engine::SceneLoadError& e) {
    EXPECT_STREQ(e.what(),
                 "scenes/level.json: object \"Canvas/PausePanel\", component SceneProbe, field "
                 "\"target\": no object with id \"pausepanel\"");
  }
}

TEST_F(SceneErrors, MissingFile) {
  engine::Scene target(&te.get(), "t", false);
  try {
    // The path handed in starts with the temporary folder, yet the message must show just the part
    // below it.
    engine::BuildSceneFromFile(content_.dir() / "scenes/none.json", target, te.get());
    FAIL() << "loaded a file that is not there";
  } catch (const engine::SceneLoadError& e) {
    EXPECT_STREQ(e.what(), "scenes/none.json: no such file");
  }
}

TEST_F(SceneErrors, AFailedLoadKeepsTheOldSceneRunning) {
  content_.Write("scenes/good.json",
                 R"({"objects": [{"name": "Keeper", "components": [{"type": "SceneMarker"}]}]})");
  content_.Write(
      "scenes/bad.json",
      R"({"objects": [{"name": "New", "components": [{"type": "SceneMarker", "value": "x"}]}]})");
  // The scene that has to survive. The load and the frame after it produce Keeper's Awake,
  // OnEnable and Start, which are cleared along with the log so that later entries can come only
  // from the failed load.
  ASSERT_TRUE(te->LoadSceneNow("scenes/good.json"));
  te.Frames(1);
  Events().clear();
  te.log().Clear();

  EXPECT_FALSE(te->LoadSceneNow("scenes/bad.json"));
  ASSERT_EQ(te.log().Errors().size(), 1u);
  // Another prefix test: the text up to the field is fixed, while the reason that follows is left
  // open.
  EXPECT_EQ(te.log().Errors()[0].rfind("Scene load failed: scenes/bad.json: object \"New\", "
                                       "component SceneMarker, field \"value\"",
                                       0),
            0u)
      << te.log().Errors()[0];
  EXPECT_EQ(te->activeScene().name(), "good");
  ASSERT_EQ(te->activeScene().objects().size(), 1u);
  EXPECT_TRUE(te->activeScene().objects()[0]->activeInHierarchy());
  EXPECT_TRUE(Events().empty()) << "the old scene was disturbed or the new one woke";
  // One more frame shows that the failed load left no scene switch waiting to happen.
  te.Frames(1);
  EXPECT_EQ(te->activeScene().name(), "good");
}

}  // namespace

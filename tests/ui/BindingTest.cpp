// onClick bindings from a scene file: calling registered operations with and
// without an argument, broken bindings, code listeners, and copies.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiModule.h"
#include "tests/support/TestEngine.h"

using engine::GameObject;
using testing_support::TestEngine;

namespace {

// The probes are created by the scene loader, so they report to one list that the tests can reach.
// It lives as long as the program, which is why SetUp has to clear it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Each operation that returns leaves its name and argument in Calls(), which shows both the order
// of the calls and how the argument text was converted. Boom leaves nothing and throws, to stand
// for an operation that fails.
struct UiProbe : engine::Component {
  void Hit() { Calls().push_back("Hit"); }
  void Say(std::string s) { Calls().push_back("Say " + s); }
  void Add(int n) { Calls().push_back("Add " + std::to_string(n)); }
  void Boom() { throw std::runtime_error("boom"); }
};

// Scene files refer to component types and operations by these strings, so registration has to
// come before a scene is loaded.
void RegisterProbe() {
  engine::Registry::Get().Component<UiProbe>("UiProbe", [](engine::TypeBuilder<UiProbe>& t) {
    t.Op("Hit", &UiProbe::Hit)
        .Op("Say", &UiProbe::Say)
        .Op("Add", &UiProbe::Add)
        .Op("Boom", &UiProbe::Boom);
  });
}

// A content folder with one scene: a full-screen button whose onClick is `bindings`.
engine::EngineConfig SceneWithBindings(const std::string& bindings) {
  auto dir = testing_support::MakeTempDir("ui-bindings");
  std::filesystem::create_directories(dir / "scenes");
  // `bindings` is pasted in as it is and must be a complete JSON array. The stream is a temporary
  // that closes at the end of the statement, so the file is fully written before an engine reads
  // it.
  std::ofstream(dir / "scenes" / "menu.json") << R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Go", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image"},
        {"type": "Button", "onClick": )" + bindings + R"(}]}]},
    {"id": "gm", "name": "GameManager", "components": [{"type": "UiProbe"}]},
    {"id": "panel", "name": "Panel"},
    {"id": "doomed", "name": "Doomed", "components": [{"type": "UiProbe"}]}]})";
  engine::EngineConfig c;
  c.contentDir = dir;
  return c;
}

class Bindings : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProbe();
    Calls().clear();
  }
  void Load(TestEngine& te) {
    ASSERT_TRUE(te->LoadSceneNow("scenes/menu.json"))
        << ::testing::PrintToString(te.log().Errors());
    te.Frames(1);
  }
};

TEST_F(Bindings, ATapCallsEachBindingWithItsArgumentThenTheListeners) {
  TestEngine te(SceneWithBindings(R"([
      {"target": "#gm", "component": "UiProbe", "operation": "Hit"},
      {"target": "#gm", "component": "UiProbe", "operation": "Say", "argument": "hello"},
      {"target": "#gm", "component": "UiProbe", "operation": "Say"},
      {"target": "#gm", "component": "UiProbe", "operation": "Add", "argument": "3"},
      {"target": "#panel", "component": "GameObject", "operation": "SetActive", "argument": "false"}])"));
  Load(te);
  GameObject* go = GameObject::Find("Go");
  go->GetComponent<engine::Button>()->AddListener([] { Calls().push_back("listener"); });
  // The button's anchors run from 0 to 1 on both axes, so it fills the canvas and this point falls
  // on it.
  te->inputFeed().ClickMouse(0, {640, 360});
  // The press takes one frame and the release another; the click comes with the release.
  te.Frames(2);
  // The binding without an argument passes an empty string, hence "Say " with its trailing space,
  // and "3" arrives as a number. The listener comes last although it was added before the click.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Hit", "Say hello", "Say ", "Add 3", "listener"}));
  // The last binding switched Panel off, and Find passes over inactive objects.
  EXPECT_EQ(GameObject::Find("Panel"), nullptr);
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

TEST_F(Bindings, EachBrokenBindingLogsOneLineAndTheRestStillRun) {
  TestEngine te(SceneWithBindings(R"([
      {"target": "#gm", "component": "Nope", "operation": "Hit"},
      {"target": "#gm", "component": "UiProbe", "operation": "Missing"},
      {"target": "#gm", "component": "UiProbe", "operation": "Add", "argument": "three"},
      {"target": "#gm", "component": "UiProbe", "operation": "Boom"},
      {"target": "#doomed", "component": "UiProbe", "operation": "Hit"},
      {"target": "#panel", "component": "GameObject", "operation": "Explode"},
      {"target": "#gm", "component": "UiProbe", "operation": "Hit"}])"));
  Load(te);
  // Destroyed only after loading, so the binding had a real target in the scene and loses it
  // before the press.
  te->DestroyNow(GameObject::Find("Doomed"));
  // Leaves only the lines that the press itself writes for the count below.
  te.log().Clear();
  // The press counts as done even though six of the seven bindings fail; the working one stands
  // last to show that no failure, not even an exception, stops the row.
  EXPECT_TRUE(engine::ui::PressButton(GameObject::Find("Go")));
  EXPECT_EQ(Calls(), std::vector<std::string>{"Hit"});
  const std::vector<std::string> errors = te.log().Errors();
  // ASSERT, because the checks below index six elements and must not run on a shorter list. The
  // lines come in the order of the bindings, and each has to name what was wrong.
  ASSERT_EQ(errors.size(), 6u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("GameManager has no component Nope"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("Missing"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("three"), std::string::npos) << errors[2];
  EXPECT_NE(errors[3].find("boom"), std::string::npos) << errors[3];
  EXPECT_NE(errors[4].find("target object is destroyed"), std::string::npos) << errors[4];
  EXPECT_NE(errors[5].find("Explode"), std::string::npos) << errors[5];
}

TEST_F(Bindings, ACopiedButtonKeepsItsBindingsButNotCodeListeners) {
  TestEngine te(
      SceneWithBindings(R"([{"target": "#gm", "component": "UiProbe", "operation": "Hit"}])"));
  Load(te);
  GameObject* go = GameObject::Find("Go");
  go->GetComponent<engine::Button>()->AddListener([] { Calls().push_back("listener"); });
  // The copy gets the same parent and fills the same area as the original. Its binding still
  // reaches GameManager, which lies outside the copied object.
  GameObject* copy = engine::Instantiate(go, go->transform()->parent());
  // Pressed directly, so the result does not depend on which of the two overlapping buttons a
  // pointer would hit.
  EXPECT_TRUE(engine::ui::PressButton(copy));
  // A single "Hit" shows that the binding was copied and that the listener stayed with the
  // original.
  EXPECT_EQ(Calls(), std::vector<std::string>{"Hit"});
}

}  // namespace

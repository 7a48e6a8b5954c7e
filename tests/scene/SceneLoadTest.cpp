// Loading scene files end to end: callback order, hierarchy, references, value forms.
#include <gtest/gtest.h>

#include "platform/SceneFile.h"
#include "tests/scene/SceneTestTypes.h"
#include "tests/support/TestEngine.h"

using engine::GameObject;
using scene_test::Events;
using scene_test::FindPath;
using scene_test::SceneMarker;
using scene_test::SceneProbe;
using testing_support::TestEngine;

namespace {

// Loads valid scene files and checks the resulting objects, field values and callbacks. SceneLoad
// runs fixture files through LoadSceneNow, which activates the scene, so Awake and OnEnable are
// recorded during the load and Start on the next frame. SceneValues writes small snippets and
// calls BuildSceneFromFile directly, which fills a scene without waking it. Both register the test
// component types before any file is read, since files refer to components by type name.
class SceneLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_test::RegisterSceneTestTypes();
    Events().clear();
  }
  TestEngine te{scene_test::ContentConfig(scene_test::FixtureContent())};
};

// Keeps the order of objects(), with inactive objects and repeated names included, so a comparison
// checks creation order as well as content.
std::vector<std::string> Names(const engine::Scene& s) {
  std::vector<std::string> out;
  for (auto& go : s.objects()) out.push_back(go->name());
  return out;
}

// The name list shows objects created parent first, each branch finished before the next sibling:
// A1 comes straight after A and before Off.
TEST_F(SceneLoad, CallbacksRunPerComponentInFileOrderDepthFirst) {
  ASSERT_TRUE(te->LoadSceneNow("scenes/order.json")) << ::testing::PrintToString(te.log().Errors());
  engine::Scene& s = te->activeScene();
  EXPECT_EQ(s.name(), "order");
  EXPECT_EQ(Names(s),
            (std::vector<std::string>{"Root", "A", "A1", "Off", "OffChild", "Quiet", "Second"}));
  // The inactive branch gets nothing; a disabled component wakes but is not enabled.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{
                "Root.SceneMarker.Awake", "Root.SceneMarker.OnEnable", "Root.SceneProbe.Awake",
                "Root.SceneProbe.OnEnable", "A.SceneProbe.Awake", "A.SceneProbe.OnEnable",
                "A1.SceneMarker.Awake", "A1.SceneMarker.OnEnable", "Quiet.SceneMarker.Awake",
                "Second.SceneProbe.Awake", "Second.SceneProbe.OnEnable"}));
  GameObject* off = FindPath(s, "Root/Off");
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->activeSelf());
  // OffChild's own flag stays true while its parent switches it off, so activeSelf and
  // activeInHierarchy differ. That is why enabling Off alone is enough to wake it below.
  EXPECT_FALSE(FindPath(s, "Root/Off/OffChild")->activeInHierarchy());
  EXPECT_TRUE(FindPath(s, "Root/Off/OffChild")->activeSelf());
  EXPECT_FALSE(FindPath(s, "Root/Quiet")->GetComponent<SceneMarker>()->enabled());

  // Start waits for the first frame and keeps the order of Awake. Quiet is missing here: its
  // disabled component woke, but gets no Start.
  Events().clear();
  te.Frames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Root.SceneMarker.Start", "Root.SceneProbe.Start",
                                                "A.SceneProbe.Start", "A1.SceneMarker.Start",
                                                "Second.SceneProbe.Start"}));

  Events().clear();
  // Awake and OnEnable arrive inside the SetActive call, before another frame runs, and the
  // parent's come before the child's.
  off->SetActive(true);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Off.SceneMarker.Awake", "Off.SceneMarker.OnEnable",
                                                "OffChild.SceneProbe.Awake",
                                                "OffChild.SceneProbe.OnEnable"}));
  EXPECT_TRUE(te.log().Errors().empty());
}

TEST_F(SceneLoad, EveryValueFormAndForwardReference) {
  ASSERT_TRUE(te->LoadSceneNow("scenes/values.json"))
      << ::testing::PrintToString(te.log().Errors());
  engine::Scene& s = te->activeScene();
  EXPECT_EQ(Names(s), (std::vector<std::string>{"Holder", "Crates", "Crate", "Crate"}));
  GameObject* holder = FindPath(s, "Holder");
  // Both crates have the same name, so they are picked by position in creation order, as listed by
  // the check above.
  GameObject* crate1 = s.objects()[2].get();
  GameObject* crate2 = s.objects()[3].get();
  ASSERT_NE(holder, nullptr);

  EXPECT_EQ(holder->tag(), "Player");
  EXPECT_EQ(holder->layer, 5);
  EXPECT_EQ(holder->transform()->localPosition(), engine::Vector3(1, 2, 3));
  // Compared with a tolerance because angles carry rounding error; position and scale are expected
  // to be exact.
  EXPECT_NEAR(holder->transform()->localEulerAngles().y, 90.0f, 1e-3);
  EXPECT_EQ(holder->transform()->localScale(), engine::Vector3(2, 2, 2));

  auto* p = holder->GetComponent<SceneProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 42);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "hello");
  EXPECT_EQ(p->offset, engine::Vector3(1, -2, 0.5f));
  EXPECT_FLOAT_EQ(p->tint.r, 1.0f);
  EXPECT_FLOAT_EQ(p->tint.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(p->tint.b, 0.0f);
  EXPECT_FLOAT_EQ(p->tint.a, 128 / 255.0f);
  EXPECT_EQ(p->kind, scene_test::ProbeKind::Rescue);

  // Records with nested vectors of records holding references.
  EXPECT_EQ(p->goal.type, scene_test::ProbeKind::Kill);
  ASSERT_EQ(p->goal.AsociatedObjects.size(), 2u);
  EXPECT_TRUE(p->goal.AsociatedObjects[0].DisableOnNext);
  EXPECT_EQ(p->goal.AsociatedObjects[0].AObject.get(), crate1);
  EXPECT_FALSE(p->goal.AsociatedObjects[1].DisableOnNext);
  EXPECT_EQ(p->goal.AsociatedObjects[1].AObject.get(), crate2);
  ASSERT_EQ(p->goals.size(), 2u);
  EXPECT_EQ(p->goals[0].type, scene_test::ProbeKind::Secure);
  EXPECT_TRUE(p->goals[0].AsociatedObjects.empty());
  ASSERT_EQ(p->goals[1].AsociatedObjects.size(), 1u);
  EXPECT_EQ(p->goals[1].AsociatedObjects[0].AObject.get(), crate2);

  // References point forward, at objects, transforms and components, and are set
  // before Awake runs.
  EXPECT_EQ(p->target.get(), crate2);
  EXPECT_EQ(p->targetSeenInAwake, "Crate");
  EXPECT_EQ(p->anchor.get(), crate1->transform());
  EXPECT_EQ(p->marker.get(), crate2->GetComponent<SceneMarker>());
  EXPECT_EQ(p->marker->value, 3);
  ASSERT_EQ(p->list.size(), 3u);
  EXPECT_EQ(p->list[0].get(), crate1);
  // An unassigned entry keeps its slot, so the list still has three elements and holder stays at
  // index 2.
  EXPECT_FALSE(p->list[1].assigned());
  EXPECT_EQ(p->list[2].get(), holder);

  // "@path": a prefab (held in the template store) and an asset.
  ASSERT_TRUE(p->spawn);
  EXPECT_EQ(p->spawn->name(), "Bullet");
  // The prefab belongs to the template store's scene, which is why Bullet is absent from the names
  // of the loaded scene.
  EXPECT_EQ(p->spawn->scene(), &te->templates());
  EXPECT_EQ(p->clip.path, "assets/sounds/click.wav");
  EXPECT_EQ(p->clip.name, "click");
  // Left at 0 by the load; a scene file that names this field is rejected as one set by code.
  EXPECT_EQ(p->secret, 0);

  // The operation is looked up by its string name, and the counter proves that it ran on this very
  // component.
  EXPECT_TRUE(engine::CallOperation(*p, "Poke"));
  EXPECT_EQ(p->pokes, 1);
}

// Inline snippets of one field each, built into a scratch scene.
class SceneValues : public ::testing::Test {
 protected:
  void SetUp() override { scene_test::RegisterSceneTestTypes(); }
  // Each call writes a new file, v0.json, v1.json and so on, and builds it into its own scene. The
  // returned pointer stays valid until the fixture ends, because scenes_ owns the scenes through
  // unique_ptr and growing the vector does not move them.
  SceneProbe* Build(const std::string& fields) {
    auto file = content_.Write(
        "scenes/v" + std::to_string(n_++) + ".json",
        R"({"objects": [{"name": "P", "components": [{"type": "SceneProbe", )" + fields + "}]}]}");
    scenes_.push_back(std::make_unique<engine::Scene>(&te.get(), "v", false));
    engine::BuildSceneFromFile(file, *scenes_.back(), te.get());
    return scenes_.back()->roots().at(0)->GetComponent<SceneProbe>();
  }
  scene_test::TempContent content_;
  TestEngine te{scene_test::ContentConfig(content_.dir())};
  // Declared after te so that the scenes are destroyed before the engine they were given.
  std::vector<std::unique_ptr<engine::Scene>> scenes_;
  int n_ = 0;
};

// Hex digits may be of either case, and two more digits set alpha: 80 is 128, giving 128/255.
// Without alpha, both the hex and the array form get 1. Array elements are used as they are, not
// divided by 255.
TEST_F(SceneValues, ColourForms) {
  struct Case {
    const char* json;
    engine::Color want;
  } cases[] = {
      {R"("#FF0000")", {1, 0, 0, 1}},
      {R"("#00ff0080")", {0, 1, 0, 128 / 255.0f}},
      {"[0.1, 0.2, 0.3]", {0.1f, 0.2f, 0.3f, 1}},
      {"[0.1, 0.2, 0.3, 0.4]", {0.1f, 0.2f, 0.3f, 0.4f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    SceneProbe* p = Build(std::string(R"("tint": )") + c.json);
    EXPECT_FLOAT_EQ(p->tint.r, c.want.r);
    EXPECT_FLOAT_EQ(p->tint.g, c.want.g);
    EXPECT_FLOAT_EQ(p->tint.b, c.want.b);
    EXPECT_FLOAT_EQ(p->tint.a, c.want.a);
  }
}

TEST_F(SceneValues, EnumByNameOrNumberAndNullReference) {
  EXPECT_EQ(Build(R"("kind": "Kill")")->kind, scene_test::ProbeKind::Kill);
  // Numbers count from zero in the order Secure, Kill, Rescue, so 2 is Rescue.
  EXPECT_EQ(Build(R"("kind": 2)")->kind, scene_test::ProbeKind::Rescue);
  EXPECT_FALSE(Build(R"("target": null)")->target.assigned());
  // A number written with a decimal point is accepted for an integer field if it has no fraction;
  // 1.5 is an error.
  EXPECT_EQ(Build(R"("count": 3.0)")->count, 3);
}

TEST_F(SceneValues, BuildingRunsNoCallbacksAndObjectKeysApply) {
  // This fixture's SetUp does not empty the shared list, so entries from earlier tests have to be
  // dropped here.
  Events().clear();
  auto file = content_.Write("scenes/keys.json", R"({"objects": [
    {"id": "p", "name": "Panel", "tag": "UI", "active": false, "layer": 3,
     "rotation": [0, 0, 0, 1],
     "components": [{"type": "SceneMarker", "enabled": false}]}]})");
  engine::Scene s(&te.get(), "k", false);
  engine::BuildSceneFromFile(file, s, te.get());
  EXPECT_TRUE(Events().empty());
  // The id differs from the name on purpose of the lookup alone: "p" is what references would use,
  // while name() still returns "Panel".
  GameObject* go = s.roots().at(0);
  EXPECT_EQ(go->name(), "Panel");
  EXPECT_EQ(go->scene(), &s);
  EXPECT_EQ(go->tag(), "UI");
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(go->layer, 3);
  EXPECT_FALSE(go->GetComponent<SceneMarker>()->enabled());
}

}  // namespace

// Prefab files: loaded once into the template store, copied by Instantiate with
// references inside the copy pointing into the copy.
#include <gtest/gtest.h>

#include <algorithm>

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

// Follows a prefab from its file to a live copy. Loading puts its objects into the engine's
// template store, where they stay inactive and raise no events; Instantiate then clones a template
// into the active scene and redirects the references that pointed inside it. The tests compare
// pointers on both sides of that copy, and read the shared Events list to see which components
// woke up. That list outlives a single test, so the fixture empties it first.
class Prefab : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_test::RegisterSceneTestTypes();
    Events().clear();
  }
  TestEngine te{scene_test::ContentConfig(scene_test::FixtureContent())};
};

// The dot is part of the prefix, so asking for "Lid" would not match events of an object called
// "Lids".
bool AnyEventOf(const std::string& object) {
  return std::any_of(Events().begin(), Events().end(),
                     [&](const std::string& e) { return e.rfind(object + ".", 0) == 0; });
}

TEST_F(Prefab, SceneReferencesShareOneQuietTemplate) {
  ASSERT_TRUE(te->LoadSceneNow("scenes/uses_prefab.json"))
      << ::testing::PrintToString(te.log().Errors());
  auto* spawner = FindPath(te->activeScene(), "Spawner")->GetComponent<SceneProbe>();
  ASSERT_TRUE(spawner->spawn);
  EXPECT_EQ(spawner->spawn->name(), "Crate");
  // Two fields name the same prefab, and equal pointers show that the second one reused the first
  // load.
  EXPECT_EQ(spawner->spawn.get(), spawner->target.get()) << "the file was loaded twice";
  EXPECT_EQ(spawner->spawn->scene(), &te->templates());
  ASSERT_TRUE(spawner->marker);
  EXPECT_EQ(spawner->marker->gameObject()->name(), "Bullet");
  // Bullet, Crate, Lid, Spare: each file once, nothing in the active scene.
  EXPECT_EQ(te->templates().objects().size(), 4u);
  // The one object is the spawner itself; loading the templates added nothing beside it.
  EXPECT_EQ(te->activeScene().objects().size(), 1u);
  EXPECT_FALSE(AnyEventOf("Crate") || AnyEventOf("Lid") || AnyEventOf("Bullet"));
  EXPECT_FALSE(spawner->spawn->activeInHierarchy());
}

TEST_F(Prefab, InstantiatedCopyPointsIntoItselfAndOutsideStaysPut) {
  ASSERT_TRUE(te->LoadSceneNow("scenes/uses_prefab.json"));
  GameObject* tmpl =
      FindPath(te->activeScene(), "Spawner")->GetComponent<SceneProbe>()->spawn.get();
  ASSERT_NE(tmpl, nullptr);
  GameObject* tmplLid = tmpl->transform()->Find("Lid")->gameObject();
  auto* tp = tmpl->GetComponent<SceneProbe>();
  // Taken from the template before copying, as the yardstick for references that must not be
  // redirected.
  GameObject* spare = tp->list.at(2).get();
  GameObject* bullet = tp->spawn.get();
  ASSERT_NE(spare, nullptr);
  EXPECT_EQ(spare->name(), "Spare");

  // Drops the events from loading the scene, so the exact list compared at the end belongs to the
  // copy.
  Events().clear();
  GameObject* copy = te->Instantiate(tmpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->scene(), &te->activeScene());
  GameObject* lid = copy->transform()->Find("Lid")->gameObject();
  // Were the two lids the same object, the checks below would pass without any redirecting.
  ASSERT_NE(lid, tmplLid);
  auto* p = copy->GetComponent<SceneProbe>();
  EXPECT_EQ(p->target.get(), lid);
  EXPECT_EQ(p->anchor.get(), copy->transform());
  // References to components are redirected like those to objects: to the matching component on
  // the copied lid.
  EXPECT_EQ(p->marker.get(), lid->GetComponent<SceneMarker>());
  EXPECT_EQ(p->marker->value, 7);
  ASSERT_EQ(p->list.size(), 3u);
  EXPECT_EQ(p->list[0].get(), copy);
  EXPECT_EQ(p->list[1].get(), lid);
  EXPECT_EQ(p->list[2].get(), spare);  // another root of the prefab file: not copied
  ASSERT_EQ(p->goal.AsociatedObjects.size(), 1u);
  EXPECT_EQ(p->goal.AsociatedObjects[0].AObject.get(), lid);
  EXPECT_TRUE(p->goal.AsociatedObjects[0].DisableOnNext);
  EXPECT_EQ(p->spawn.get(), bullet);  // another prefab: stays the template

  // The template is untouched and the copy is live.
  EXPECT_EQ(tp->target.get(), tmplLid);
  EXPECT_EQ(tp->list[0].get(), tmpl);
  // Compared as a whole list, so order counts: the parent's component is finished before the
  // child's, with Awake ahead of OnEnable in each.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"Crate.SceneProbe.Awake", "Crate.SceneProbe.OnEnable",
                                      "Lid.SceneMarker.Awake", "Lid.SceneMarker.OnEnable"}));
}

// The same rule applied to an object that already lives in a scene: references leading out of the
// copied tree keep their target, and a reference to the tree's own root follows the copy.
TEST_F(Prefab, InstantiatedSceneObjectKeepsReferencesOutsideItself) {
  ASSERT_TRUE(te->LoadSceneNow("scenes/values.json"));
  GameObject* holder = FindPath(te->activeScene(), "Holder");
  auto* orig = holder->GetComponent<SceneProbe>();
  GameObject* copy = te->Instantiate(holder);
  auto* p = copy->GetComponent<SceneProbe>();
  ASSERT_NE(p, orig);
  EXPECT_EQ(p->target.get(), orig->target.get());
  EXPECT_EQ(p->marker.get(), orig->marker.get());
  EXPECT_EQ(p->goal.AsociatedObjects[0].AObject.get(),
            orig->goal.AsociatedObjects[0].AObject.get());
  EXPECT_EQ(p->list[2].get(), copy);  // pointed at the original itself
  EXPECT_EQ(p->count, 42);
  EXPECT_EQ(p->label, "hello");
}

TEST_F(Prefab, LoadedOncePerResolvedPath) {
  GameObject* a = engine::LoadPrefab("prefabs/crate.json", te.get());
  const size_t count = te->templates().objects().size();
  EXPECT_EQ(engine::LoadPrefab("prefabs/crate.json", te.get()), a);
  // Spelled differently but resolving to the same file, so the store must look up the resolved
  // path and not the text as given.
  EXPECT_EQ(engine::LoadPrefab("prefabs/./sub/../crate.json", te.get()), a);
  EXPECT_EQ(te->templates().objects().size(), count);
  EXPECT_EQ(a->scene(), &te->templates());
}

TEST_F(Prefab, APrefabReachingItselfIsAnErrorNotARecursion) {
  // The second round shows that a failed load leaves nothing behind: it must fail with the same
  // message, not find a half-loaded prefab from the first.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      engine::LoadPrefab("prefabs/loop_a.json", te.get());
      ADD_FAILURE() << "loaded a prefab that contains itself";
    } catch (const engine::SceneLoadError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("contains itself"), std::string::npos) << m;
      // The chain starts and ends with the same file, so the reader sees the whole loop and not
      // just the place where it closed.
      EXPECT_NE(m.find("prefabs/loop_a.json -> prefabs/loop_b.json -> prefabs/loop_a.json"),
                std::string::npos)
          << m;
      EXPECT_NE(m.find("object \"LoopA\", component SceneProbe, field \"spawn\""),
                std::string::npos)
          << m;
    }
  }
  // Objects built before the loop was noticed must be removed again.
  EXPECT_TRUE(te->templates().objects().empty());
}

TEST_F(Prefab, PathsMustStayInsideTheContentFolder) {
  for (const char* path :
       {"../scenes/prefabs/crate.json", "/etc/passwd", "prefabs/../../x.json", ""}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(engine::LoadPrefab(path, te.get()), engine::SceneLoadError);
  }
}

TEST(PrefabCache, ANewEngineLoadsItsOwnTemplates) {
  scene_test::RegisterSceneTestTypes();
  const auto config = scene_test::ContentConfig(scene_test::FixtureContent());
  {
    TestEngine first{config};
    ASSERT_EQ(engine::LoadPrefab("prefabs/bullet.json", first.get())->scene(), &first->templates());
  }
  TestEngine second{config};
  GameObject* b = engine::LoadPrefab("prefabs/bullet.json", second.get());
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->alive());
  EXPECT_EQ(b->scene(), &second->templates());
  EXPECT_EQ(second->templates().objects().size(), 1u);
}

}  // namespace

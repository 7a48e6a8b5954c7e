/*
 * Checks how objects are copied, found, updated and placed in space, on small hierarchies built
 * inside each test. The fixture holds the engine as a member, so every test that uses it starts
 * with a new one, while the probe types and the journal are static and live on between tests.
 * Frame callbacks run when a test calls eng.Frames; Awake and OnEnable can already run while
 * objects are created, copied or switched on. The Euler round trip uses plain values and needs no
 * engine.
 */
#include <gtest/gtest.h>

#include "tests/engine/Probes.h"
#include "tests/support/TestEngine.h"

using namespace engine;
using namespace probes;

namespace {

class Objects : public ::testing::Test {
 protected:
  // The engine member is already built when this runs. Clearing the journal drops lines written by
  // an earlier test.
  void SetUp() override {
    RegisterProbes();
    Journal().clear();
  }
  testing_support::TestEngine eng;
};

// A reference to something inside the template must point at its twin in the copy, whatever its
// kind: object, transform, component or list element.
TEST_F(Objects, InstantiateCopiesTheHierarchyAndRemapsInnerReferences) {
  auto* outside = GameObject::Create("outside");
  auto* tmpl = GameObject::Create("enemy");
  auto* gun = GameObject::Create("gun", tmpl->transform());
  auto* counter = gun->AddComponent<Counter>();
  auto* h = tmpl->AddComponent<Holder>();
  h->target = Ref<GameObject>(gun);
  h->where = Ref<Transform>(gun->transform());
  h->counter = Ref<Counter>(counter);
  // One target outside the template and one inside it, so a single list shows both rules.
  h->many = {Ref<GameObject>(outside), Ref<GameObject>(gun)};
  h->speed = 9.0f;
  h->label = "copied";
  tmpl->transform()->SetLocalPosition({1, 2, 3});
  gun->SetTag("Weapon");

  // The position passed in replaces the template's own {1, 2, 3}, so the copy's root stands at
  // {10, 0, 0}.
  Vector3 at{10, 0, 0};
  GameObject* copy = engine::Instantiate(tmpl, at, Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->transform()->childCount(), 1);
  // The copied gun is reached through the copy's own child list, which gives an independent
  // pointer to compare the remapped references with.
  GameObject* copyGun = copy->transform()->GetChild(0)->gameObject();
  auto* ch = copy->GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->speed, 9.0f);
  EXPECT_EQ(ch->label, "copied");
  EXPECT_EQ(ch->target.get(), copyGun);
  EXPECT_EQ(ch->where.get(), copyGun->transform());
  EXPECT_EQ(ch->counter.get(), copyGun->GetComponent<Counter>());
  EXPECT_EQ(ch->many[0].get(), outside) << "references outside the copy keep their target";
  EXPECT_EQ(ch->many[1].get(), copyGun);
  EXPECT_EQ(copyGun->tag(), "Weapon");
  EXPECT_EQ(copy->transform()->position(), at);
  // The template is untouched.
  EXPECT_EQ(h->target.get(), gun);
  EXPECT_EQ(tmpl->transform()->position(), (Vector3{1, 2, 3}));
}

TEST_F(Objects, ActiveCopyIsCreatedAndEnabledDuringInstantiateInactiveOneIsNot) {
  auto* tmpl = GameObject::Create("t");
  tmpl->AddComponent<Recorder>();
  tmpl->SetActive(false);
  // Adding the Recorder to an active object and then switching it off can write lines of their
  // own; they must not count against the copy.
  Journal().clear();
  GameObject* off = engine::Instantiate(tmpl);
  EXPECT_TRUE(Journal().empty());
  EXPECT_FALSE(off->activeSelf());
  // Enabling the template journals its own callbacks under the same name as the copy's, hence the
  // second clear before copying.
  tmpl->SetActive(true);
  Journal().clear();
  engine::Instantiate(tmpl);
  // No frame has run, so Start is not in the list yet. The copy keeps the plain name "t".
  EXPECT_EQ(Journal(), (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
}

TEST_F(Objects, InstantiateOfAMissingTemplateIsAnErrorNotACrash) {
  struct Spawner : Component {
    Ref<GameObject> prefab;
    // The prefab is never assigned, so this passes on an empty reference from inside a frame
    // callback.
    void Update() override { engine::Instantiate(prefab.get()); }
  };
  GameObject::Create("s")->AddComponent<Spawner>();
  eng.Frames(1);
  // One frame gives one Update and so one error, and its text carries the name of the object whose
  // callback failed.
  ASSERT_EQ(eng.log().Errors().size(), 1u);
  EXPECT_NE(eng.log().Errors()[0].find("s: "), std::string::npos);
}

TEST_F(Objects, QueriesSeeActiveObjectsOnly) {
  auto* a = GameObject::Create("a");
  a->SetTag("Enemy");
  auto* b = GameObject::Create("b");
  b->SetTag("Enemy");
  auto* hidden = GameObject::Create("hidden");
  hidden->SetTag("Enemy");
  hidden->AddComponent<Counter>();
  hidden->SetActive(false);
  b->AddComponent<SpecialCounter>();

  EXPECT_EQ(GameObject::Find("a"), a);
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);
  // Both a and b match; the one created first is returned.
  EXPECT_EQ(GameObject::FindWithTag("Enemy"), a);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 2u);
  // The objects made so far all carry Enemy. The first untagged one is created on the next line,
  // so the order of these two checks matters.
  EXPECT_EQ(GameObject::FindWithTag("Untagged"), nullptr);
  EXPECT_EQ(GameObject::Create("plain")->tag(), "Untagged");
  // Derived types match their base type's query.
  EXPECT_EQ(FindObjectOfType<Counter>(), b->GetComponent<SpecialCounter>());
  // The query by registered name follows the base type too: SpecialCounter is registered with
  // Counter as its base. The plain Counter on hidden is skipped.
  EXPECT_EQ(FindObjectOfTypeName("Counter"), b->GetComponent<SpecialCounter>());
}

TEST_F(Objects, ComponentInChildrenAndInParents) {
  auto* root = GameObject::Create("root");
  auto* mid = GameObject::Create("mid", root->transform());
  auto* leaf = GameObject::Create("leaf", mid->transform());
  auto* offChild = GameObject::Create("off", root->transform());
  auto* inLeaf = leaf->AddComponent<SpecialCounter>();
  offChild->AddComponent<Counter>();
  offChild->SetActive(false);
  auto* inRoot = root->AddComponent<Holder>();

  // The match sits two levels down and is of a derived type; the Counter on the inactive child is
  // passed over.
  EXPECT_EQ(root->GetComponentInChildren<Counter>(), inLeaf);
  EXPECT_EQ(leaf->GetComponentInParent<Holder>(), inRoot);
  EXPECT_EQ(root->GetComponentInChildren<Holder>(), inRoot) << "the object itself comes first";
  EXPECT_EQ(root->GetComponentsInChildren<Counter>().size(), 1u);
  // Passing true takes in inactive objects, which adds the Counter on "off" to the one in leaf.
  EXPECT_EQ(root->GetComponentsInChildren<Counter>(true).size(), 2u);
  EXPECT_EQ(leaf->transform()->root(), root->transform());
  // The path starts below the object that is asked, so "root" is not part of it.
  EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
}

TEST_F(Objects, ComponentsWithoutFrameCallbacksAreNotInTheUpdateLists) {
  for (int i = 0; i < 5; ++i) GameObject::Create("q")->AddComponent<Quiet>();
  for (int i = 0; i < 3; ++i) GameObject::Create("c")->AddComponent<Counter>();
  eng.Frames(1);
  // Only the three Counters override Update; the five Quiet components override nothing and take
  // no place in a list.
  EXPECT_EQ(eng->UpdateListSize(Phase::Update), 3u);
  EXPECT_EQ(eng->UpdateListSize(Phase::LateUpdate), 0u);
}

// Churn updates ahead of the victim's Counter, so it removes a component that is still due in the
// running pass and adds others to that same pass.
TEST_F(Objects, ComponentsAddedAndRemovedDuringThePassAreSafe) {
  struct Churn : Component {
    Ref<GameObject> victim;
    int spawned = 0;
    void Update() override {
      // The reference turns false once its target is destroyed, so this happens in the first frame
      // only.
      if (victim) DestroyImmediate(victim.get());
      // The counter goes 0, 1, 2, so one object is created in each of frames 1, 2 and 3 and none
      // afterwards.
      if (spawned++ < 3) GameObject::Create("new")->AddComponent<Counter>();
    }
  };
  auto* churn = GameObject::Create("churn")->AddComponent<Churn>();
  auto* victim = GameObject::Create("victim");
  auto* vc = victim->AddComponent<Counter>();
  (void)vc;
  churn->victim = Ref<GameObject>(victim);
  eng.Frames(5);
  EXPECT_TRUE(eng.log().Errors().empty());
  auto counters = FindObjectsOfType<Counter>();
  // Three spawned counters; the victim's own is gone, or there would be four.
  ASSERT_EQ(counters.size(), 3u);
  // Each new counter starts the frame after its creation and updates from then on.
  EXPECT_EQ(counters[0]->updates, 4);
  // Created in frame 3, so it updates in frames 4 and 5. The first, created in frame 1, updates in
  // frames 2 to 5.
  EXPECT_EQ(counters[2]->updates, 2);
}

struct TransformCase {
  Vector3 euler;
};
class EulerRoundTrip : public ::testing::TestWithParam<TransformCase> {};
// Rotations are compared, not angles, because the numbers may differ: a yaw of -45 can only come
// back within the range as something else, such as 315.
TEST_P(EulerRoundTrip, DegreesComeBackInZeroTo360) {
  Vector3 e = GetParam().euler;
  Vector3 back = Quaternion::Euler(e).eulerAngles();
  Quaternion a = Quaternion::Euler(e), b = Quaternion::Euler(back);
  EXPECT_LT(Quaternion::Angle(a, b), 0.05f);
  for (float v : {back.x, back.y, back.z}) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 360.0f);
  }
}
// The rows cover negative angles, one above 360, and a pitch just short of 90, where yaw and roll
// turn about nearly the same axis.
INSTANTIATE_TEST_SUITE_P(Table, EulerRoundTrip,
                         ::testing::Values(TransformCase{{0, 0, 0}}, TransformCase{{0, 90, 0}},
                                           TransformCase{{30, -45, 10}},
                                           TransformCase{{89.9f, 10, 0}},
                                           TransformCase{{-30, 200, 370}},
                                           TransformCase{{0, 0, -90}}));

TEST_F(Objects, TransformWorldAndLocalValues) {
  auto* p = GameObject::Create("p");
  p->transform()->SetPosition({10, 0, 0});
  p->transform()->SetEulerAngles({0, 90, 0});
  p->transform()->SetLocalScale({2, 2, 2});
  auto* c = GameObject::Create("c", p->transform());
  c->transform()->SetLocalPosition({0, 0, 1});
  // Yaw 90 turns local forward (+z) into world +x; scale 2 doubles the offset.
  Vector3 w = c->transform()->position();
  // Parent x 10 plus the local offset 1 times scale 2.
  EXPECT_NEAR(w.x, 12, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  c->transform()->Translate({0, 0, 1});  // local space: along the child's forward
  // The child has no rotation of its own, so its forward is the parent's, world +x. The step is
  // one world unit, not scaled by the parent's 2: 12 becomes 13.
  EXPECT_NEAR(c->transform()->position().x, 13, 1e-4);
  c->transform()->Translate({0, 0, 1}, Space::World);
  EXPECT_NEAR(c->transform()->position().z, 1, 1e-4);

  Vector3 before = c->transform()->position();
  c->transform()->SetParent(nullptr);  // world position stays
  EXPECT_NEAR(Vector3::Distance(c->transform()->position(), before), 0, 1e-4);
  // An object without a parent joins the scene's roots at the end.
  EXPECT_EQ(eng->activeScene().roots().back(), c);
  c->transform()->Rotate({0, 45, 0});
  // Detaching kept the yaw of 90 that came from the parent, and the turn adds 45.
  EXPECT_NEAR(c->transform()->eulerAngles().y, 135, 1e-3);
}

TEST_F(Objects, SiblingOrder) {
  auto* p = GameObject::Create("p");
  auto* a = GameObject::Create("a", p->transform());
  auto* b = GameObject::Create("b", p->transform());
  auto* c = GameObject::Create("c", p->transform());
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(p->transform()->GetChild(0), c->transform());
  // The order is now c, a, b.
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  a->transform()->SetAsLastSibling();
  // Moving a to the end gives c, b, a.
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
}

}  // namespace

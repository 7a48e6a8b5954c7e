// Component queries by type: every query answers exactly what a dynamic_cast over
// the object's components in order would, whatever way the types and components
// came to be (registered or not, by code or by file, copied, re-registered).
#include <gtest/gtest.h>

#include <thread>
#include <tuple>

#include "platform/SceneFile.h"
#include "tests/engine/Probes.h"
#include "tests/scene/SceneTestTypes.h"
#include "tests/support/TestEngine.h"

using namespace engine;

namespace {

// An interface no registry knows.
struct ILookupMark {
  virtual ~ILookupMark() = default;
  // The two classes below answer 1 and 2, so a test can tell which one it reached, and that the
  // pointer it got can really be called through.
  virtual int Mark() const = 0;
};
// An abstract component base, not registered either.
struct LookupAbstract : Component {
  virtual int Kind() const = 0;
};

// Root of a three-level chain, so a query for a base type has matches one and two levels down.
struct LookupPlain : Component {
  int value = 0;
};
struct LookupChild : LookupPlain {};
struct LookupGrandchild : LookupChild {};
// The interface after the component base, and before it (a negative offset).
struct LookupMarked : Component, ILookupMark {
  int Mark() const override { return 1; }
};
// Its Component part doesn't lie at the start of the object, so a lookup that handed out the
// Component address unchanged would return a wrong pointer.
struct LookupMarkedFirst : ILookupMark, Component {
  int Mark() const override { return 2; }
};
struct LookupConcrete : LookupAbstract {
  int Kind() const override { return 7; }
};
// Derives from a registered type but is never registered itself.
struct LookupUnlisted : LookupChild {};

// Bases come before the types derived from them, since registering a type whose base is unknown
// stops the process. Calling it again is fine: the fixture does so for each test. The interface,
// the abstract base and LookupUnlisted are left out on purpose, so that queries also meet types
// the registry doesn't know.
void RegisterLookupTypes() {
  auto& r = Registry::Get();
  r.Component<LookupPlain>("LookupPlain").Field("value", &LookupPlain::value);
  r.Component<LookupChild, LookupPlain>("LookupChild");
  r.Component<LookupGrandchild, LookupChild>("LookupGrandchild");
  r.Component<LookupMarked>("LookupMarked");
  r.Component<LookupMarkedFirst>("LookupMarkedFirst");
  r.Component<LookupConcrete>("LookupConcrete");  // its abstract base stays unregistered
}

// What the queries must give: dynamic_cast over the components, in order (none of
// them waiting for destruction).
template <class T>
std::vector<T*> Expected(const GameObject* go) {
  // Reads the component list directly and uses none of the queries under test, so it can't share a
  // mistake with them.
  std::vector<T*> out;
  for (auto& c : go->components())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void ExpectQueriesMatch(const GameObject* go, const char* what) {
  SCOPED_TRACE(what);
  const std::vector<T*> want = Expected<T>(go);
  EXPECT_EQ(go->GetComponents<T>(), want);
  // The single query must give the first entry of the full list, or null when nothing matches.
  EXPECT_EQ(go->GetComponent<T>(), want.empty() ? nullptr : want.front());
  // A query made through a component must answer for the whole object. The check guards front(),
  // which is undefined on an empty list.
  if (!go->components().empty()) {
    EXPECT_EQ(go->components().front()->GetComponents<T>(), want) << "through a component";
  }
}

using Queries = std::tuple<Component, Transform, LookupPlain, LookupChild, LookupGrandchild,
                           LookupMarked, LookupMarkedFirst, ILookupMark, LookupAbstract,
                           LookupConcrete, LookupUnlisted, probes::Counter, const LookupPlain>;
// Indexed together with the Queries tuple, so a type added there needs its name at the same place
// here.
const char* const kQueryNames[] = {
    "Component",      "Transform",         "LookupPlain",      "LookupChild",    "LookupGrandchild",
    "LookupMarked",   "LookupMarkedFirst", "ILookupMark",      "LookupAbstract", "LookupConcrete",
    "LookupUnlisted", "Counter",           "const LookupPlain"};

// Expands to one check per index, each pairing a tuple type with its name for the failure trace.
template <size_t... I>
void ExpectAllQueriesMatch(const GameObject* go, std::index_sequence<I...>) {
  (ExpectQueriesMatch<std::tuple_element_t<I, Queries>>(go, kQueryNames[I]), ...);
}
void ExpectAllQueriesMatch(const GameObject* go) {
  ExpectAllQueriesMatch(go, std::make_index_sequence<std::tuple_size_v<Queries>>{});
}

class ComponentLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLookupTypes();
    probes::RegisterProbes();
  }
  // One of each kind, by code and by name, in a mixed order.
  GameObject* MixedObject() {
    // LookupUnlisted has to be added by type, as it has no registered name. The grandchild goes in
    // before LookupPlain and LookupChild, so the first match for either of those is a derived
    // object, not one of the exact type.
    GameObject* go = GameObject::Create("mixed");
    go->AddComponent<LookupMarked>();
    go->AddComponent("LookupGrandchild");
    go->AddComponent<LookupUnlisted>();
    go->AddComponent<LookupPlain>();
    go->AddComponent("LookupMarkedFirst");
    go->AddComponent<LookupConcrete>();
    go->AddComponent("LookupChild");
    return go;
  }
  // Built before SetUp runs, so the lookup types are registered after the engine has started.
  testing_support::TestEngine eng;
};

TEST_F(ComponentLookup, EveryQueryAnswersWhatDynamicCastWouldInOrder) {
  GameObject* go = MixedObject();
  // Twice: the first pass learns the type pairs, the second answers from what it learnt.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ExpectAllQueriesMatch(go);
  }
  const std::vector<ILookupMark*> marks = go->GetComponents<ILookupMark>();
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0]->Mark(), 1);
  EXPECT_EQ(marks[1]->Mark(), 2) << "an interface laid out before the component base";
  EXPECT_EQ(go->GetComponent<LookupAbstract>()->Kind(), 7);
  // No Counter was added, so this type stands for a query that finds nothing.
  EXPECT_EQ(go->GetComponent<probes::Counter>(), nullptr);
  ExpectAllQueriesMatch(GameObject::Create("empty"));
}

TEST_F(ComponentLookup, ComponentsFromASceneFileAndTheirCopiesAnswerAlike) {
  scene_test::TempContent content;
  // The root holds a child type and an interface, the leaf a plain component with a value and a
  // grandchild type, so both objects have matches through a base.
  auto file = content.Write("scenes/lookup.json", R"({"objects": [
    {"name": "Root", "components": [{"type": "LookupChild"}, {"type": "LookupMarkedFirst"}],
     "children": [{"name": "Leaf", "components": [{"type": "LookupPlain", "value": 3},
                                                  {"type": "LookupGrandchild"}]}]}]})");
  Scene s(&eng.get(), "lookup", false);
  BuildSceneFromFile(file, s, eng.get());
  GameObject* root = s.roots().at(0);
  GameObject* leaf = root->ChildObjects().at(0);
  ExpectAllQueriesMatch(root);
  ExpectAllQueriesMatch(leaf);
  EXPECT_EQ(leaf->GetComponent<LookupPlain>()->value, 3);
  // The leaf has no mark of its own, so the search climbs to the root.
  EXPECT_EQ(leaf->GetComponentInParent<ILookupMark>(), root->GetComponent<ILookupMark>());

  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  ExpectAllQueriesMatch(copy);
  ExpectAllQueriesMatch(copy->ChildObjects().at(0));
  EXPECT_EQ(copy->ChildObjects().at(0)->GetComponent<LookupPlain>()->value, 3);
  // The root's LookupChild plus the leaf's LookupPlain and LookupGrandchild: derived types count
  // as their base.
  EXPECT_EQ(copy->GetComponentsInChildren<LookupPlain>().size(), 3u);
}

TEST_F(ComponentLookup, HierarchyQueriesKeepTheirOrderAndInactiveRule) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject* a1 = GameObject::Create("a1", a->transform());
  GameObject* b = GameObject::Create("b", root->transform());
  // Components are added in the order a1, b, a, root, which differs from the tree's order, so
  // results in creation order would fail below.
  auto* inA1 = a1->AddComponent<LookupMarkedFirst>();
  auto* inB = b->AddComponent<LookupMarked>();
  auto* inA = a->AddComponent<LookupGrandchild>();
  auto* inRoot = root->AddComponent<LookupPlain>();

  EXPECT_EQ(root->GetComponentInChildren<ILookupMark>(), static_cast<ILookupMark*>(inA1))
      << "depth first: a's child before b";
  EXPECT_EQ(root->GetComponentsInChildren<ILookupMark>(), (std::vector<ILookupMark*>{inA1, inB}));
  EXPECT_EQ(root->GetComponentsInChildren<LookupPlain>(), (std::vector<LookupPlain*>{inRoot, inA}));
  // a1 itself has no match; its parent's LookupGrandchild answers because it derives from
  // LookupChild.
  EXPECT_EQ(a1->GetComponentInParent<LookupChild>(), inA);
  EXPECT_EQ(a1->GetComponentInParent<LookupAbstract>(), nullptr);
  // The first mark reached is the one in a1, which answers 2 and is turned down, so the search
  // must go on to b.
  EXPECT_EQ(root->FindComponentInChildren<ILookupMark>(
                [](const ILookupMark& m) { return m.Mark() == 1; }),
            static_cast<ILookupMark*>(inB));

  // Switching a off hides a1 as well, since an object is active only when its parents are.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<ILookupMark>(), static_cast<ILookupMark*>(inB));
  // Passing true brings inactive objects back into the search, and with them the earlier result.
  EXPECT_EQ(root->GetComponentInChildren<ILookupMark>(true), static_cast<ILookupMark*>(inA1));
  EXPECT_EQ(root->GetComponentsInChildren<LookupPlain>(), (std::vector<LookupPlain*>{inRoot}));
  EXPECT_EQ(FindObjectsOfType<ILookupMark>(), (std::vector<ILookupMark*>{inB}));
  // The only LookupChild in the scene sits on the inactive a.
  EXPECT_EQ(FindObjectOfType<LookupChild>(), nullptr);
}

TEST_F(ComponentLookup, ComponentsWaitingForDestructionAreSkipped) {
  GameObject* go = GameObject::Create("go");
  GameObject* child = GameObject::Create("child", go->transform());
  auto* first = go->AddComponent<LookupChild>();
  auto* second = go->AddComponent<LookupGrandchild>();
  auto* marked = go->AddComponent<LookupMarked>();
  eng.Frames(1);
  // Destroy takes effect at the end of a frame, so the checks before the next Frames call see both
  // components still in the list.
  Destroy(first);
  Destroy(marked);
  // Until the end of the frame they are still there, but queries pass them over.
  EXPECT_TRUE(first->alive());
  // Without the skip this would return first, which was added earlier and matches too.
  EXPECT_EQ(go->GetComponent<LookupPlain>(), second);
  EXPECT_EQ(go->GetComponents<LookupPlain>(), (std::vector<LookupPlain*>{second}));
  EXPECT_EQ(go->GetComponent<ILookupMark>(), nullptr);
  // The search upwards must apply the same rule on the parent.
  EXPECT_EQ(child->GetComponentInParent<LookupChild>(), second);
  EXPECT_EQ(go->GetComponentsInChildren<LookupChild>(), (std::vector<LookupChild*>{second}));
  EXPECT_EQ(go->GetComponent("LookupPlain"), second);
  eng.Frames(1);
  EXPECT_EQ(go->GetComponents<LookupPlain>(), (std::vector<LookupPlain*>{second}));
  // Only now can the dynamic_cast list be compared again: it doesn't filter out components that
  // wait for destruction.
  ExpectAllQueriesMatch(go);
}

// Only this test registers it, and only after a component of it exists.
struct LookupLate : LookupPlain {};

TEST_F(ComponentLookup, ATypeRegisteredAfterItsFirstComponentAnswersAlike) {
  GameObject* go = GameObject::Create("late");
  auto* byCode = go->AddComponent<LookupLate>();
  // The base is found although LookupLate has no registration yet.
  EXPECT_EQ(go->GetComponent<LookupPlain>(), byCode);
  EXPECT_EQ(go->GetComponent<LookupLate>(), byCode);
  // The registry can outlast one run of this test, for example when gtest repeats it, so the
  // unregistered half is checked only while the name is still unknown.
  if (!Registry::Get().Has("LookupLate")) {
    EXPECT_EQ(go->GetComponent("LookupLate"), nullptr) << "its C++ name only";
    Registry::Get().Component<LookupLate, LookupPlain>("LookupLate");
  }
  Component* byName = go->AddComponent("LookupLate");
  ASSERT_NE(byName, nullptr);
  // One component dates from before the registration and one from after it; both must be found, in
  // the order they were added.
  EXPECT_EQ(go->GetComponents<LookupLate>(),
            (std::vector<LookupLate*>{byCode, static_cast<LookupLate*>(byName)}));
  EXPECT_EQ(go->GetComponent("LookupPlain"), byCode) << "by name, base types match too";
  // Registering must not give the type a second id, or what was learnt about the older component
  // would no longer fit the new one.
  EXPECT_EQ(byName->componentType().id, byCode->componentType().id);
}

TEST(ComponentLookupEngines, AnotherEngineWithTheTypesRegisteredAgainAnswersAlike) {
  // Kept outside the loop because each round's engine is destroyed before the next one starts.
  std::vector<uint32_t> ids;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    testing_support::TestEngine eng;  // registers the game's types again
    RegisterLookupTypes();
    GameObject* go = GameObject::Create("mixed");
    go->AddComponent("LookupGrandchild");
    go->AddComponent<LookupMarkedFirst>();
    go->AddComponent("LookupChild");
    ExpectAllQueriesMatch(go);
    // Lookup by name and by type must agree. Both find the LookupGrandchild, which was added first
    // and derives from LookupChild.
    EXPECT_EQ(go->GetComponent("LookupChild"), go->GetComponent<LookupChild>());
    ids.push_back(go->GetComponent<LookupChild>()->componentType().id);
  }
  EXPECT_EQ(ids[0], ids[1]) << "a C++ type keeps its id for the whole process";
}

// First lookups of a pair may happen on several threads at once (loading helpers).
struct LookupThreadQuery {
  virtual ~LookupThreadQuery() = default;
};
struct LookupThreaded : LookupPlain, LookupThreadQuery {};

TEST_F(ComponentLookup, FirstLookupsOnSeveralThreadsAgree) {
  GameObject* go = GameObject::Create("threads");
  // Components with and without the interface alternate, so the threads race on both a match and a
  // miss.
  std::vector<Component*> all;
  for (int i = 0; i < 8; ++i) {
    all.push_back(go->AddComponent<LookupThreaded>());
    all.push_back(go->AddComponent<LookupPlain>());
  }
  std::vector<std::thread> threads;
  // One counter per thread, sized before any thread starts; each thread writes only its own
  // element, so no lock is needed.
  std::vector<int> found(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // A component counts when the cast gives a pointer and it equals dynamic_cast's. The eight
      // LookupThreaded objects count and the eight plain ones give null, so each thread must reach
      // 8.
      for (Component* c : all)
        if (ComponentCast<LookupThreadQuery>(c) == dynamic_cast<LookupThreadQuery*>(c) &&
            ComponentCast<LookupThreadQuery>(c))
          ++found[t];
    });
  // The counters may be read only after all threads have finished.
  for (auto& th : threads) th.join();
  EXPECT_EQ(found, (std::vector<int>(4, 8)));
}

// ---- registration order ----

struct LookupOrphanBase : Component {
  // This base is never registered, which is what makes registering LookupOrphan fail.
  int shared = 0;
};
struct LookupOrphan : LookupOrphanBase {};

TEST(ComponentRegistration, ABaseRegisteredFirstLendsItsFields) {
  RegisterLookupTypes();
  const TypeInfo* child = Registry::Get().FindType("LookupGrandchild");
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->base, nullptr);
  EXPECT_EQ(child->base->name, "LookupChild");
  // The field is declared two levels up, so it has to come through LookupChild as well.
  ASSERT_NE(child->FindField("value"), nullptr) << "inherited from LookupPlain";
}

TEST(ComponentRegistrationDeathTest, AComponentRegisteredBeforeItsBaseStopsWithBothNames) {
  // This style starts the test program afresh for the dying child instead of only forking, which
  // matters in a process that may have other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Wrapped in a lambda because the comma between the template arguments would otherwise split the
  // macro's arguments.
  auto registerOutOfOrder = [] {
    Registry::Get().Component<LookupOrphan, LookupOrphanBase>("LookupOrphan");
  };
  // The pattern is matched against the child's error output and asks for the component's name
  // first, then its base.
  EXPECT_DEATH(registerOutOfOrder(), "\"LookupOrphan\".*LookupOrphanBase.*not registered");
  EXPECT_FALSE(Registry::Get().Has("LookupOrphan")) << "only the dying child registered it";
}

}  // namespace

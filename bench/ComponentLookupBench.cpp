// Component queries by type: GetComponent<T> and friends against the plain
// dynamic_cast walk over the same components that they replace.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "platform/ComponentType.h"
#include "platform/GameObject.h"

namespace {

// Not derived from Component, so finding it from a Component pointer takes a cast across to an
// unrelated base, not just down the hierarchy.
struct ILookupTarget {
  virtual ~ILookupTarget() = default;
};
// The fillers share bases on purpose of the type test: LookupA and LookupB are also LookupBase,
// and LookupE is also LookupD. None of them is a LookupTarget, though that type is itself a
// LookupC.
struct LookupBase : engine::Component {};
struct LookupA : LookupBase {};
struct LookupB : LookupBase {};
struct LookupC : engine::Component {};
struct LookupD : engine::Component {};
struct LookupE : LookupD {};
struct LookupTarget : LookupC, ILookupTarget {};
// Never added to an object, so a query for it has to come back null.
struct LookupAbsent : engine::Component {};

// An object like a level's busier ones: a transform and seven components, the
// one asked for last; and a tree of such objects, three children a level.
struct Setup {
  // The raw pointers below refer to objects in this engine's scene and are good only while it
  // lives.
  std::unique_ptr<engine::Engine> e = bench::MakeEngine(false);
  engine::GameObject* go = nullptr;
  engine::GameObject* root = nullptr;

  // Six fillers go on first and the target last, which makes it the eighth component counting the
  // transform. A walk in order therefore tests seven others before it.
  static void Fill(engine::GameObject* g, bool withTarget) {
    g->AddComponent<LookupA>();
    g->AddComponent<LookupB>();
    g->AddComponent<LookupC>();
    g->AddComponent<LookupD>();
    g->AddComponent<LookupE>();
    g->AddComponent<LookupBase>();
    if (withTarget) g->AddComponent<LookupTarget>();
  }
  // The depth is the number of levels still to add. Grow(root, 3) adds 3, then 9, then 27 objects,
  // which with the root makes 40.
  void Grow(engine::GameObject* parent, int depth) {
    for (int i = 0; i < 3; ++i) {
      auto* child = engine::GameObject::Create("n", parent->transform());
      const bool leaf = depth == 1;
      Fill(child, leaf && i == 2);
      if (!leaf) Grow(child, depth - 1);
    }
  }
  Setup() {
    e->ResetToEmptyScene("Bench");
    go = engine::GameObject::Create("o");
    Fill(go, true);
    root = engine::GameObject::Create("root");
    Fill(root, false);
    Grow(root, 3);  // 40 objects, the only target in the very last leaf
  }
};

// What the queries did before: a dynamic_cast of every component in turn.
template <class T>
T* WalkWithDynamicCast(const engine::GameObject* g) {
  // Returns the first match in stored order, or null after trying them all.
  for (auto& c : g->components())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}
template <class T>
T* WalkChildrenWithDynamicCast(const engine::GameObject* g) {
  // The object itself is searched before its children, depth first, and the first hit ends the
  // whole search.
  if (T* t = WalkWithDynamicCast<T>(g)) return t;
  for (engine::Transform* child : g->transform()->children())
    if (T* t = WalkChildrenWithDynamicCast<T>(child->gameObject())) return t;
  return nullptr;
}

// The setup is built before the timed loop, so its cost is not measured. DoNotOptimize keeps the
// compiler from dropping a lookup whose result is otherwise unused.
template <class T>
void BM_GetComponent(benchmark::State& state) {
  Setup s;
  for (auto _ : state) benchmark::DoNotOptimize(s.go->GetComponent<T>());
}
template <class T>
void BM_DynamicCastWalk(benchmark::State& state) {
  Setup s;
  for (auto _ : state) benchmark::DoNotOptimize(WalkWithDynamicCast<T>(s.go));
}
// Each benchmark builds its own Setup, but always the same tree, so this query and the walk below
// search equal objects.
template <class T>
void BM_GetComponentInChildren(benchmark::State& state) {
  Setup s;
  for (auto _ : state) benchmark::DoNotOptimize(s.root->GetComponentInChildren<T>());
}
template <class T>
void BM_DynamicCastWalkChildren(benchmark::State& state) {
  Setup s;
  for (auto _ : state) benchmark::DoNotOptimize(WalkChildrenWithDynamicCast<T>(s.root));
}

// These names are the keys by which the figures below find their results. They must match to the
// letter, or the figure prints as not run.
BENCHMARK(BM_GetComponent<LookupTarget>)->Name("BM_GetComponentHit");
BENCHMARK(BM_DynamicCastWalk<LookupTarget>)->Name("BM_DynamicCastHit");
BENCHMARK(BM_GetComponent<LookupAbsent>)->Name("BM_GetComponentMiss");
BENCHMARK(BM_DynamicCastWalk<LookupAbsent>)->Name("BM_DynamicCastMiss");
BENCHMARK(BM_GetComponent<ILookupTarget>)->Name("BM_GetComponentInterface");
BENCHMARK(BM_DynamicCastWalk<ILookupTarget>)->Name("BM_DynamicCastInterface");
BENCHMARK(BM_GetComponentInChildren<LookupTarget>)->Name("BM_GetComponentInChildren");
BENCHMARK(BM_DynamicCastWalkChildren<LookupTarget>)->Name("BM_DynamicCastInChildren");

IV_RATIO("9. GetComponent, hit on the 8th component vs dynamic_cast walk", "BM_GetComponentHit",
         "BM_DynamicCastHit", 0.5);
IV_RATIO("9. GetComponent, miss over 8 components vs dynamic_cast walk", "BM_GetComponentMiss",
         "BM_DynamicCastMiss", 0.5);
IV_RATIO("9. GetComponent of an interface vs dynamic_cast walk", "BM_GetComponentInterface",
         "BM_DynamicCastInterface", 0.5);
IV_RATIO("9. GetComponentInChildren over 40 objects vs dynamic_cast walk",
         "BM_GetComponentInChildren", "BM_DynamicCastInChildren", 0.5);

}  // namespace

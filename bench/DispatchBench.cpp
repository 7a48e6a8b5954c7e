// Frame-update dispatch: the engine's per-type update lists against bare
// virtual-call loops over the very same component objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <typeinfo>

#include "bench/BenchSupport.h"
#include "platform/ComponentType.h"
#include "platform/GameObject.h"

namespace {

// Four component types, each with one float update of its own.
struct Spin : engine::Component {
  float v = 1;
  void Update() override { v = v * 0.999f + 0.5f; }
};
struct Drift : engine::Component {
  float v = 2;
  void Update() override { v += 0.25f; }
};
struct Fade : engine::Component {
  float v = 3;
  void Update() override { v *= 0.98f; }
};
struct Bob : engine::Component {
  float v = 4;
  void Update() override { v = 1.0f - v; }
};
// A component without frame callbacks: it must cost nothing per frame.
struct Inert : engine::Component {
  float v = 0;
};

// Adds a Spin to a pool object and removes the oldest one it added, every frame.
struct Churn : engine::Component {
  std::vector<engine::Ref<Spin>> added;
  void Update() override {
    added.emplace_back(gameObject()->AddComponent<Spin>());
    if (added.size() > 4) {
      engine::DestroyImmediate(added.front().get());
      added.erase(added.begin());
    }
  }
};

struct World {
  std::unique_ptr<engine::Engine> e = bench::MakeEngine(false);
  std::vector<engine::Component*> shuffled;  // creation order
  std::vector<engine::Component*> sorted;    // grouped by type

  World(int n, int inert = 0, int churners = 0) {
    e->ResetToEmptyScene("Bench");
    std::mt19937 rng(7);
    std::vector<int> kinds(n);
    for (int i = 0; i < n; ++i) kinds[i] = i % 4;
    std::shuffle(kinds.begin(), kinds.end(), rng);
    for (int i = 0; i < n; ++i) {
      auto* go = engine::GameObject::Create("o");
      engine::Component* c = nullptr;
      switch (kinds[i]) {
        case 0: c = go->AddComponent<Spin>(); break;
        case 1: c = go->AddComponent<Drift>(); break;
        case 2: c = go->AddComponent<Fade>(); break;
        default: c = go->AddComponent<Bob>(); break;
      }
      shuffled.push_back(c);
    }
    for (int i = 0; i < inert; ++i) engine::GameObject::Create("i")->AddComponent<Inert>();
    for (int i = 0; i < churners; ++i) engine::GameObject::Create("c")->AddComponent<Churn>();
    sorted = shuffled;
    std::stable_sort(sorted.begin(), sorted.end(), [](engine::Component* a, engine::Component* b) {
      return a->componentType().id < b->componentType().id;
    });
    for (int i = 0; i < 8; ++i) e->Frame(1.0 / 60.0);  // starts done, churn settled
  }
};

void BM_EngineFrame(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  for (auto _ : state) w.e->Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrame)->Arg(10000)->Arg(100000);

void BareLoop(benchmark::State& state, bool sortedOrder) {
  World w(static_cast<int>(state.range(0)));
  const auto& list = sortedOrder ? w.sorted : w.shuffled;
  for (auto _ : state) {
    for (engine::Component* c : list) c->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_BareSorted(benchmark::State& s) { BareLoop(s, true); }
void BM_BareShuffled(benchmark::State& s) { BareLoop(s, false); }
BENCHMARK(BM_BareSorted)->Arg(10000)->Arg(100000);
BENCHMARK(BM_BareShuffled)->Arg(10000)->Arg(100000);

// 10,000 updating components plus 10 that add and remove components every frame.
void BM_EngineFrameChurn(benchmark::State& state) {
  World w(10000, 0, 10);
  for (auto _ : state) w.e->Frame(1.0 / 60.0);
}
BENCHMARK(BM_EngineFrameChurn);

// 10,000 updating components plus 10,000 without frame callbacks.
void BM_EngineFrameInert(benchmark::State& state) {
  World w(10000, 10000);
  for (auto _ : state) w.e->Frame(1.0 / 60.0);
}
BENCHMARK(BM_EngineFrameInert);

IV_RATIO("1. dispatch, 10,000 components vs bare sorted loop", "BM_EngineFrame/10000",
          "BM_BareSorted/10000", 1.3);
IV_RATIO("1. bare shuffled loop vs engine (engine should win: > 1)", "BM_BareShuffled/10000",
          "BM_EngineFrame/10000", 1.0, true);
IV_RATIO("1. dispatch, 100,000 components vs bare sorted loop", "BM_EngineFrame/100000",
          "BM_BareSorted/100000", 1.3);
IV_RATIO("1. frame with adds/removes during the pass vs plain frame", "BM_EngineFrameChurn",
          "BM_EngineFrame/10000", 1.1);
IV_RATIO("1. plus 10,000 components without updates vs plain frame", "BM_EngineFrameInert",
          "BM_EngineFrame/10000", 1.02);

}  // namespace

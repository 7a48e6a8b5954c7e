// Allocation in a steady level frame, scene loading against plain parsing, prefab
// copies, ray casts with the broad phase against brute force, and the whole game
// running headless.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <random>

#include "bench/BenchSupport.h"
#include "platform/GameObject.h"
#include "platform/SceneFile.h"
#include "platform/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/store/SettingsStore.h"

// Every heap allocation of the process is counted, so a frame's share can be read.
namespace {
std::atomic<uint64_t> g_allocations{0};
}
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr double kDt = 1.0 / 60.0;

// "GamePlay 7" at level 1, past its Play button, running.
std::unique_ptr<engine::Engine> RunningLevel() {
  auto e = bench::MakeEngine(true);
  e->store().SetInt("CurrentLevel", 1);
  e->LoadSceneNow("GamePlay 7");
  for (int i = 0; i < 30; ++i) e->Frame(kDt);
  if (engine::GameObject* play = engine::GameObject::Find("PlayButton")) play->SetActive(false);
  e->time().timeScale = 1;
  for (int i = 0; i < 120; ++i) e->Frame(kDt);
  return e;
}

void BM_LevelFrameAllocations(benchmark::State& state) {
  auto e = RunningLevel();
  uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocations.load(std::memory_order_relaxed);
    e->Frame(kDt);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_LevelFrameAllocations);

// ---- scene load ----

struct PlainObject {
  std::string name;
  std::vector<nlohmann::json> components;
  std::vector<PlainObject> children;
};
PlainObject ToPlain(const nlohmann::json& j) {
  PlainObject o;
  o.name = j.value("name", "");
  if (auto c = j.find("components"); c != j.end())
    for (const auto& comp : *c) o.components.push_back(comp);
  if (auto ch = j.find("children"); ch != j.end())
    for (const auto& child : *ch) o.children.push_back(ToPlain(child));
  return o;
}

void LoadScene(benchmark::State& state, const std::string& name, const std::string& file) {
  auto e = bench::MakeEngine(true);
  for (auto _ : state) {
    e->LoadSceneNow(name);
    state.PauseTiming();
    e->ResetToEmptyScene();
    state.ResumeTiming();
  }
  (void)file;
}
void ParsePlain(benchmark::State& state, const std::string& file) {
  const auto path = bench::SourceContentDir() / file;
  for (auto _ : state) {
    std::ifstream in(path);
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<PlainObject> objects;
    for (const auto& o : doc["objects"]) objects.push_back(ToPlain(o));
    benchmark::DoNotOptimize(objects);
  }
}
void BM_LoadGamePlay7(benchmark::State& s) { LoadScene(s, "GamePlay 7", "scenes/gameplay7.json"); }
void BM_ParseGamePlay7(benchmark::State& s) { ParsePlain(s, "scenes/gameplay7.json"); }
void BM_LoadGamePlay(benchmark::State& s) { LoadScene(s, "GamePlay", "scenes/gameplay.json"); }
void BM_ParseGamePlay(benchmark::State& s) { ParsePlain(s, "scenes/gameplay.json"); }
BENCHMARK(BM_LoadGamePlay7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseGamePlay7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGamePlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseGamePlay)->Unit(benchmark::kMillisecond);

void BM_InstantiateSoldier(benchmark::State& state) {
  auto e = bench::MakeEngine(true);
  e->ResetToEmptyScene("Bench");
  engine::GameObject* soldier = engine::LoadPrefab("assets/prefabs/soldiers/soldier.json", *e);
  int n = 0;
  double copying = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(e->Instantiate(soldier));
    copying += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (++n == 1000) {
      state.PauseTiming();
      e->ResetToEmptyScene("Bench");
      n = 0;
      state.ResumeTiming();
    }
  }
  state.counters["us_per_copy"] =
      state.iterations() ? copying * 1e6 / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_InstantiateSoldier)->Unit(benchmark::kMicrosecond);

// ---- physics queries ----

struct Field {
  std::unique_ptr<engine::Engine> e = bench::MakeEngine(true);
  std::vector<engine::Vector3> origins, dirs;
  Field() {
    e->ResetToEmptyScene("Bench");
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-200, 200), size(0.5f, 4);
    for (int i = 0; i < 1000; ++i) {
      auto* go = engine::GameObject::Create("box");
      go->transform()->SetPosition({pos(rng), pos(rng) * 0.05f, pos(rng)});
      go->transform()->SetLocalScale({size(rng), size(rng), size(rng)});
      if (i % 3 == 0)
        go->AddComponent<engine::SphereCollider>();
      else
        go->AddComponent<engine::BoxCollider>();
    }
    e->Frame(kDt);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < 10000; ++i) {
      origins.push_back({pos(rng), 1, pos(rng)});
      dirs.push_back(engine::Vector3{unit(rng), unit(rng) * 0.1f, unit(rng)}.normalized());
    }
  }
};

void BM_RaycastBroadPhase(benchmark::State& state) {
  Field f;
  for (auto _ : state) {
    int hits = 0;
    engine::RaycastHit hit;
    for (size_t i = 0; i < f.origins.size(); ++i)
      hits += engine::Physics::Raycast(f.origins[i], f.dirs[i], 100.0f, hit);
    benchmark::DoNotOptimize(hits);
  }
}
void BM_RaycastBruteForce(benchmark::State& state) {
  Field f;
  for (auto _ : state) {
    int hits = 0;
    for (size_t i = 0; i < f.origins.size(); ++i) {
      float best = 100.0f;
      bool any = false;
      for (engine::Collider* c : engine::Collider::All()) {
        float d;
        engine::Vector3 n;
        if (c->RaycastShape(f.origins[i], f.dirs[i], best, d, n) && d <= best) {
          best = d;
          any = true;
        }
      }
      hits += any;
    }
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_RaycastBroadPhase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastBruteForce)->Unit(benchmark::kMillisecond);

// ---- the whole game ----

// 200 soldiers wandering a 400 x 400 terrain with a spawner topping them up,
// simulated for 90 s of game time per iteration.
void BM_HeavyLevel90s(benchmark::State& state) {
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    auto e = bench::MakeEngine(true);
    e->ResetToEmptyScene("Heavy");
    auto* ground = engine::GameObject::Create("Ground");
    ground->transform()->SetPosition({-200, 0, -200});
    ground->AddComponent<engine::Terrain>()->size = {400, 10, 400};
    engine::GameObject* soldier = engine::LoadPrefab("assets/prefabs/soldiers/soldier.json", *e);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-190, 190);
    for (int i = 0; i < 200; ++i) {
      const engine::Vector3 p{pos(rng), 1.0f, pos(rng)};
      const engine::Quaternion q = engine::Quaternion::identity();
      e->Instantiate(soldier, nullptr, &p, &q);
    }
    const auto start = std::chrono::steady_clock::now();
    const int frames = static_cast<int>(90.0 / kDt);
    for (int i = 0; i < frames; ++i) e->Frame(kDt);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += frames * kDt;
  }
  state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_HeavyLevel90s)->Unit(benchmark::kMillisecond)->Iterations(1);

IV_COUNTER("4. heap allocations in a steady GamePlay 7 frame", "BM_LevelFrameAllocations",
           "allocs_per_frame", 0, "allocs");
IV_RATIO("5. loading GamePlay 7 vs parsing it into plain structs", "BM_LoadGamePlay7",
         "BM_ParseGamePlay7", 2.0);
IV_RATIO("5. loading GamePlay vs parsing it into plain structs", "BM_LoadGamePlay",
         "BM_ParseGamePlay", 2.0);
// No goal of its own: at most 1% of a 10.8 ms phone frame, so a spawner's copy
// never shows in the frame time.
IV_COUNTER("5. instantiating the soldier prefab: time per copy", "BM_InstantiateSoldier",
           "us_per_copy", 108, "us");
IV_RATIO("6. 10,000 rays into 1,000 colliders: broad phase vs brute force", "BM_RaycastBroadPhase",
         "BM_RaycastBruteForce", 0.1);
IV_COUNTER("7. 200 soldiers for 90 s: simulated seconds per wall second",
           "BM_HeavyLevel90s/iterations:1", "sim_per_wall", 500, "x", true);

}  // namespace

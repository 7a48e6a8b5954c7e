// Allocation in a steady frame of every shipped level, scene loading against
// plain parsing, prefab copies, ray casts with the broad phase against brute
// force, and the game's levels played headless.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
#include "platform/ui/UiModule.h"
#include "state/GlobalScripts.h"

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

// ---- the shipped levels, as played ----

// A level as the menus choose it: the first mission's level number in the
// settings store, the global level index in GlobalScripts, then its scene.
struct Level {
  const char* scene;
  int levelIndex;    // GlobalScripts::CurrLevelIndex
  int currentLevel;  // "CurrentLevel", first mission only (0: left unset)
};
const Level kFirstMission{"GamePlay 7", 0, 1};
const Level kSoldierLevel{"GamePlay", 20, 0};  // mission 3, level 1
const Level kPlaneLevel{"GamePlay", 30, 0};    // mission 4, level 1

// Chooses the level, loads its scene and draws the first frame, as
// tools/level_figures.sh's "start" run does.
std::unique_ptr<engine::Engine> StartLevel(const Level& level) {
  auto e = bench::MakeEngine(true);
  if (level.currentLevel > 0) e->store().SetInt("CurrentLevel", level.currentLevel);
  ironvale::GlobalScripts::CurrLevelIndex = level.levelIndex;
  e->LoadSceneNow(level.scene);
  e->Frame(kDt);
  return e;
}

// A second behind the Play button, then the button pressed: the level runs with
// its HUD and controls as a player has them.
void PressPlay(engine::Engine& e) {
  for (int i = 0; i < 60; ++i) e.Frame(kDt);
  if (!engine::ui::PressButtonNamed(e, "PlayButton")) std::fprintf(stderr, "no Play button\n");
}

// 200 copies of the soldier prefab wandering a 400 x 400 terrain: no level
// scene, no UI, and no spawner topping them up.
std::unique_ptr<engine::Engine> SoldierField() {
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
  return e;
}

// Resident kilobytes of this process now ("VmRSS") or at its highest ("VmHWM").
double StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(key);
  while (std::getline(in, line))
    if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
      return std::atof(line.c_str() + n + 1);
  return 0;
}

// Runs `measure` in a forked child, so that every level starts from the same
// process (no state of an earlier level or benchmark) and its memory is its
// own. The child's figures come back through a pipe, with its peak memory
// appended: the high-water mark of its resident memory less what it had at the
// fork (freed heap handed back first, so that the level's own pages count).
template <class F>
std::vector<double> InChild(size_t count, F&& measure) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    malloc_trim(0);
    // A forked child inherits its parent's high-water mark; "5" starts it
    // again from what the child holds now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double base = StatusKb("VmRSS");
    std::vector<double> out = measure();
    out.resize(count);
    out.push_back((StatusKb("VmHWM") - base) / 1024.0);
    // The child's data folders, which its exit would leave behind.
    const std::string mine = "ironvale-bench-" + std::to_string(getpid()) + "-";
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec))
      if (entry.path().filename().string().rfind(mine, 0) == 0)
        std::filesystem::remove_all(entry.path(), ec);
    const ssize_t bytes = static_cast<ssize_t>(out.size() * sizeof(double));
    const bool written = write(fds[1], out.data(), static_cast<size_t>(bytes)) == bytes;
    _exit(written ? 0 : 1);
  }
  close(fds[1]);
  std::vector<double> out(count + 1);
  const ssize_t want = static_cast<ssize_t>(out.size() * sizeof(double));
  ssize_t got = 0;
  while (pid > 0 && got < want) {
    const ssize_t r =
        read(fds[0], reinterpret_cast<char*>(out.data()) + got, static_cast<size_t>(want - got));
    if (r <= 0) break;
    got += r;
  }
  close(fds[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  if (got != want || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return out;
}

// Heap allocations per steady frame: 10 s of play to settle, then 10 s counted.
double AllocationsPerFrame(engine::Engine& e) {
  for (int i = 0; i < 600; ++i) e.Frame(kDt);
  constexpr int kFrames = 600;
  const uint64_t before = g_allocations.load(std::memory_order_relaxed);
  for (int i = 0; i < kFrames; ++i) e.Frame(kDt);
  return static_cast<double>(g_allocations.load(std::memory_order_relaxed) - before) / kFrames;
}

void BM_LevelFrameAllocations(benchmark::State& state, const Level& level) {
  for (auto _ : state) {
    std::vector<double> r = InChild(1, [&] {
      auto e = StartLevel(level);
      PressPlay(*e);
      return std::vector<double>{AllocationsPerFrame(*e)};
    });
    if (r.empty()) {
      state.SkipWithError("the level's child process failed");
      return;
    }
    state.counters["allocs_per_frame"] = r[0];
  }
}
void BM_SoldierFieldFrameAllocations(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> r = InChild(1, [] {
      auto e = SoldierField();
      return std::vector<double>{AllocationsPerFrame(*e)};
    });
    if (r.empty()) {
      state.SkipWithError("the level's child process failed");
      return;
    }
    state.counters["allocs_per_frame"] = r[0];
  }
}
BENCHMARK_CAPTURE(BM_LevelFrameAllocations, first_mission, kFirstMission)->Iterations(1);
BENCHMARK_CAPTURE(BM_LevelFrameAllocations, soldier_level, kSoldierLevel)->Iterations(1);
BENCHMARK_CAPTURE(BM_LevelFrameAllocations, plane_level, kPlaneLevel)->Iterations(1);
BENCHMARK(BM_SoldierFieldFrameAllocations)->Iterations(1);

// The figures tools/level_figures.sh takes from outside, taken inside one forked
// child per level: the start-up to the first frame (a fresh engine reading its
// build list, the level chosen and loaded, one frame); simulated seconds per
// wall second from that start to the end of the play (a second behind the Play
// button, Play pressed, 60 s of play; the engine's shut-down included, as the
// process exit is in the script); and the child's peak memory above the bare
// benchmark process it was forked from (the script reads the whole game
// process's, which adds the program itself).
constexpr double kPlaySeconds = 60;
void BM_PlayLevel(benchmark::State& state, const Level& level) {
  for (auto _ : state) {
    std::vector<double> r = InChild(2, [&] {
      const auto start = std::chrono::steady_clock::now();
      auto e = StartLevel(level);
      const double startup =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      PressPlay(*e);
      const int frames = static_cast<int>(std::ceil(kPlaySeconds / kDt - 1e-6));
      for (int i = 0; i < frames; ++i) e->Frame(kDt);
      e.reset();
      const double wall =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      return std::vector<double>{startup * 1000.0, (kPlaySeconds + 1) / wall};
    });
    if (r.empty()) {
      state.SkipWithError("the level's child process failed");
      return;
    }
    state.counters["startup_ms"] = r[0];
    state.counters["sim_per_wall"] = r[1];
    state.counters["peak_mb"] = r[2];
  }
}
BENCHMARK_CAPTURE(BM_PlayLevel, first_mission, kFirstMission)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_PlayLevel, soldier_level, kSoldierLevel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_PlayLevel, plane_level, kPlaneLevel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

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

// The soldier field (200 soldiers, no UI, no spawner) simulated for 90 s of game
// time in a forked child; its peak memory is the child's own, as for the levels.
void BM_HeavyLevel90s(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> r = InChild(1, [] {
      auto e = SoldierField();
      const auto start = std::chrono::steady_clock::now();
      const int frames = static_cast<int>(90.0 / kDt);
      for (int i = 0; i < frames; ++i) e->Frame(kDt);
      const double wall =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      return std::vector<double>{wall > 0 ? frames * kDt / wall : 0};
    });
    if (r.empty()) {
      state.SkipWithError("the level's child process failed");
      return;
    }
    state.counters["sim_per_wall"] = r[0];
    state.counters["peak_mb"] = r[1];
  }
}
BENCHMARK(BM_HeavyLevel90s)->Unit(benchmark::kMillisecond)->Iterations(1);

IV_COUNTER("4. allocs per steady frame: mission 1 level 1 (GamePlay 7)",
           "BM_LevelFrameAllocations/first_mission/iterations:1", "allocs_per_frame", 0, "allocs");
IV_COUNTER("4. allocs per steady frame: mission 3 level 1 (GamePlay)",
           "BM_LevelFrameAllocations/soldier_level/iterations:1", "allocs_per_frame", 0, "allocs");
IV_COUNTER("4. allocs per steady frame: mission 4 level 1 (plane)",
           "BM_LevelFrameAllocations/plane_level/iterations:1", "allocs_per_frame", 0, "allocs");
IV_COUNTER("4. allocs per steady frame: 200 soldiers, no UI or spawner",
           "BM_SoldierFieldFrameAllocations/iterations:1", "allocs_per_frame", 0, "allocs");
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
IV_COUNTER("7. 200 soldiers, no UI or spawner, 90 s: sim s per wall s",
           "BM_HeavyLevel90s/iterations:1", "sim_per_wall", 500, "x", true);
IV_COUNTER("7. 200 soldiers, no UI or spawner: own peak memory", "BM_HeavyLevel90s/iterations:1",
           "peak_mb", 128, "MB");
// Our own goals for the played levels: at 100 simulated seconds per wall second a
// headless frame takes under 170 us here, a small share of a phone's 10.8 ms frame
// even on a core several times slower; the start-up is a small part of the
// loading screen; memory well inside what a low-end phone gives an app.
IV_COUNTER("8. mission 1 level 1 (GamePlay 7), played: sim s per wall s",
           "BM_PlayLevel/first_mission/iterations:1", "sim_per_wall", 100, "x", true);
IV_COUNTER("8. mission 3 level 1 (GamePlay), played: sim s per wall s",
           "BM_PlayLevel/soldier_level/iterations:1", "sim_per_wall", 100, "x", true);
IV_COUNTER("8. mission 4 level 1 (plane), played: sim s per wall s",
           "BM_PlayLevel/plane_level/iterations:1", "sim_per_wall", 100, "x", true);
IV_COUNTER("8. mission 1 level 1: start-up to the first frame",
           "BM_PlayLevel/first_mission/iterations:1", "startup_ms", 500, "ms");
IV_COUNTER("8. mission 3 level 1: start-up to the first frame",
           "BM_PlayLevel/soldier_level/iterations:1", "startup_ms", 500, "ms");
IV_COUNTER("8. mission 4 level 1: start-up to the first frame",
           "BM_PlayLevel/plane_level/iterations:1", "startup_ms", 500, "ms");
IV_COUNTER("8. mission 1 level 1: own peak memory", "BM_PlayLevel/first_mission/iterations:1",
           "peak_mb", 128, "MB");
IV_COUNTER("8. mission 3 level 1: own peak memory", "BM_PlayLevel/soldier_level/iterations:1",
           "peak_mb", 128, "MB");
IV_COUNTER("8. mission 4 level 1: own peak memory", "BM_PlayLevel/plane_level/iterations:1",
           "peak_mb", 128, "MB");

}  // namespace

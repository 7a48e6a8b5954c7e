// Scene loading, unloading and destroying as the scene grows: the time per object
// should stay flat from 1,000 to 100,000 objects. Two shapes: every object under one
// parent, and a tree four wide and up to nine deep. Each object has its Transform, a
// box collider and a component referring to another object of the file.
//
// A larger size runs by hand (not in the suite):
//   IRONVALE_SCENE_OBJECTS=300000 ironvale_bench --benchmark_filter=Scene
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/BenchSupport.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace {

enum class Shape { Flat, Nested };

// The objects of a generated scene as JSON text. Ids are "o<n>" in file order; every
// object's BreakBottle points at the object before it (the root at itself), so
// half the references point up the tree and none is resolved by a name.
class SceneText {
 public:
  SceneText(Shape shape, int count) : shape_(shape), budget_(count) {
    while (side_ * side_ < count) ++side_;
    text_.reserve(static_cast<size_t>(count) * 170);
    text_ += "{\"objects\": [";
    Object(0);
    text_ += "]}\n";
  }
  const std::string& text() const { return text_; }

 private:
  static constexpr int kFan = 4, kMaxDepth = 9;

  void Object(int depth) {
    const int id = next_++;
    --budget_;
    const std::string self = "o" + std::to_string(id);
    const std::string before = "o" + std::to_string(id > 0 ? id - 1 : 0);
    // Siblings share names, as crates and soldiers of a level do. The objects stand
    // 3 m apart on a square, so the boxes do not touch at any size.
    text_ += "{\"name\": \"" + std::string(depth == 0 ? "Root" : "Crate") + "\", \"id\": \"" +
             self + "\", \"position\": [" + std::to_string(id % side_ * 3) + ", 0, " +
             std::to_string(id / side_ * 3) +
             "], \"components\": [{\"type\": \"BoxCollider\", \"size\": [1, 2, 1]}, "
             "{\"type\": \"BreakBottle\", \"parts\": \"#" +
             before + "\"}]";
    if (budget_ > 0 && (shape_ == Shape::Flat ? depth == 0 : depth < kMaxDepth)) {
      text_ += ", \"children\": [";
      bool first = true;
      for (int i = 0; budget_ > 0 && (shape_ == Shape::Flat || i < kFan); ++i) {
        if (!first) text_ += ", ";
        first = false;
        Object(depth + 1);
      }
      text_ += "]";
    }
    text_ += "}";
  }

  Shape shape_;
  int budget_;
  int next_ = 0;
  int side_ = 1;
  std::string text_;
};

// The file of one shape and size, written once per run into a folder removed at exit.
const std::filesystem::path& SceneFile(Shape shape, int count) {
  static const struct Folder {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("ironvale-bench-scenes-" + std::to_string(::getpid()));
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } folder;
  static std::map<std::pair<Shape, int>, std::filesystem::path> files;
  auto& path = files[{shape, count}];
  if (path.empty()) {
    std::filesystem::create_directories(folder.dir);
    path = folder.dir /
           ((shape == Shape::Flat ? "flat-" : "nested-") + std::to_string(count) + ".json");
    std::ofstream(path, std::ios::binary) << SceneText(shape, count).text();
  }
  return path;
}

void PerObject(benchmark::State& state, int count) {
  state.SetItemsProcessed(state.iterations() * count);
  // Seconds per object, printed in the counter's units (e.g. "1.2u" is 1.2 µs).
  state.counters["per_object"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Check(benchmark::State& state, engine::Engine& e, int count) {
  if (e.activeScene().objects().size() != static_cast<size_t>(count))
    state.SkipWithError("the scene did not load whole");
}

// Reading, building and activating the file (Awake, OnEnable, colliders filed).
void LoadScene(benchmark::State& state, Shape shape) {
  const int count = static_cast<int>(state.range(0));
  const std::string file = SceneFile(shape, count).string();
  auto e = bench::MakeEngine(true);
  for (auto _ : state) {
    e->LoadSceneNow(file);
    state.PauseTiming();
    Check(state, *e, count);
    e->ResetToEmptyScene();
    state.ResumeTiming();
  }
  PerObject(state, count);
}

// Leaving a loaded scene for an empty one: OnDisable, OnDestroy, memory returned.
void UnloadScene(benchmark::State& state, Shape shape) {
  const int count = static_cast<int>(state.range(0));
  const std::string file = SceneFile(shape, count).string();
  auto e = bench::MakeEngine(true);
  for (auto _ : state) {
    state.PauseTiming();
    e->LoadSceneNow(file);
    Check(state, *e, count);
    state.ResumeTiming();
    e->ResetToEmptyScene();
  }
  PerObject(state, count);
}

// Destroying the root object of a loaded scene, which takes every object with it.
void DestroyTree(benchmark::State& state, Shape shape) {
  const int count = static_cast<int>(state.range(0));
  const std::string file = SceneFile(shape, count).string();
  auto e = bench::MakeEngine(true);
  for (auto _ : state) {
    state.PauseTiming();
    e->LoadSceneNow(file);
    Check(state, *e, count);
    engine::GameObject* root = e->activeScene().roots().front();
    state.ResumeTiming();
    engine::DestroyImmediate(root);
    state.PauseTiming();
    if (!e->activeScene().objects().empty()) state.SkipWithError("objects were left behind");
    e->ResetToEmptyScene();
    state.ResumeTiming();
  }
  PerObject(state, count);
}

// The JSON parse alone, for comparison.
void ParseText(benchmark::State& state, Shape shape) {
  const int count = static_cast<int>(state.range(0));
  const std::string text = SceneText(shape, count).text();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  PerObject(state, count);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(100000);
  if (const char* extra = std::getenv("IRONVALE_SCENE_OBJECTS"))
    if (const int n = std::atoi(extra); n > 0) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

void BM_SceneLoadFlat(benchmark::State& s) { LoadScene(s, Shape::Flat); }
void BM_SceneLoadNested(benchmark::State& s) { LoadScene(s, Shape::Nested); }
void BM_SceneUnloadFlat(benchmark::State& s) { UnloadScene(s, Shape::Flat); }
void BM_SceneUnloadNested(benchmark::State& s) { UnloadScene(s, Shape::Nested); }
void BM_SceneDestroyFlat(benchmark::State& s) { DestroyTree(s, Shape::Flat); }
void BM_SceneDestroyNested(benchmark::State& s) { DestroyTree(s, Shape::Nested); }
void BM_SceneParseFlat(benchmark::State& s) { ParseText(s, Shape::Flat); }
BENCHMARK(BM_SceneLoadFlat)->Apply(Sizes);
BENCHMARK(BM_SceneLoadNested)->Apply(Sizes);
BENCHMARK(BM_SceneUnloadFlat)->Apply(Sizes);
BENCHMARK(BM_SceneUnloadNested)->Apply(Sizes);
BENCHMARK(BM_SceneDestroyFlat)->Apply(Sizes);
BENCHMARK(BM_SceneDestroyNested)->Apply(Sizes);
BENCHMARK(BM_SceneParseFlat)->Apply(Sizes);

}  // namespace

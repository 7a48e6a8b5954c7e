// Runs the benchmarks, then prints every figure as a ratio against its baseline
// from the same run, with its goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>

#include "app/GameTypes.h"
#include "bench/BenchSupport.h"
#include "platform/EngineTypes.h"
#include "platform/Log.h"

namespace bench {

// The list is a function-local static because figures are added by static initializers in other
// source files, whose order is not fixed. It is built on the first call, whichever file makes it.
std::vector<Figure>& MutableFigures() {
  static std::vector<Figure> figures;
  return figures;
}
// The returned 0 has no meaning; it lets IV_RATIO and IV_COUNTER run this call as the initializer
// of a static int.
int AddFigure(Figure f) {
  MutableFigures().push_back(std::move(f));
  return 0;
}
const std::vector<Figure>& Figures() { return MutableFigures(); }

std::filesystem::path SourceContentDir() { return IRONVALE_SOURCE_CONTENT; }

std::unique_ptr<engine::Engine> MakeEngine(bool gameTypes, uint64_t seed) {
  // The process id and this counter give each engine of a run its own data folder. A folder left
  // by an earlier process with the same id is emptied first.
  static int serial = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("ironvale-bench-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::EngineConfig config;
  config.contentDir = SourceContentDir();
  config.dataDir = dir;
  config.seed = seed;
  // Types are registered before the engine is constructed; the modules and the build list need the
  // finished engine.
  if (gameTypes) ironvale::RegisterGameTypes();
  auto e = std::make_unique<engine::Engine>(config);
  if (gameTypes) {
    engine::InstallStandardModules(*e);
    e->LoadBuildList();
  }
  return e;
}

namespace {

// Keeps every run's figures beside the normal console output. With
// --benchmark_repetitions the figures use each benchmark's median, which a
// loaded machine disturbs far less than a single run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // A benchmark whose runs all fail leaves no result, so its figures print as not run.
      if (r.error_occurred) continue;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      // Of the aggregates only the median is kept; mean, deviation and the like are passed over.
      if (r.run_type != Run::RT_Iteration && !median) continue;
      const std::string name = r.run_name.str();
      Result& out = results_[name];
      // Once a median is stored, single runs no longer replace it. Until then the latest run wins.
      if (!median && out.fromMedian) continue;
      out.fromMedian = median;
      // This is time per iteration in the benchmark's own time unit, so a figure's two benchmarks
      // must use the same unit for their ratio to mean anything.
      out.time = r.GetAdjustedRealTime();
      for (const auto& [counter, c] : r.counters) out.counters[counter] = c.value;
    }
  }
  // The library calls this after the last benchmark, when both sides of each ratio have been
  // collected.
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-62s %14s %14s %9s %8s %s\n", "figure", "measured", "baseline", "ratio", "goal",
                "");
    for (const Figure& f : Figures()) {
      auto m = results_.find(f.measured);
      if (m == results_.end()) {
        std::printf("%-62s (not run)\n", f.title.c_str());
        continue;
      }
      double value = m->second.time;
      if (!f.counter.empty()) value = m->second.counters[f.counter];
      if (f.baseline.empty()) {
        const bool met = f.atLeast ? value >= f.goal : value <= f.goal;
        std::printf("%-62s %14.4g %14s %9s %s%-7g %s %s\n", f.title.c_str(), value, "-", "-",
                    f.atLeast ? ">=" : "<=", f.goal, f.unit.c_str(), met ? "met" : "MISSED");
        continue;
      }
      auto b = results_.find(f.baseline);
      if (b == results_.end()) {
        std::printf("%-62s (baseline not run)\n", f.title.c_str());
        continue;
      }
      // With 40 ns measured against a 100 ns baseline the ratio is 0.4, which meets an at-most
      // goal of 0.5 and misses an at-least goal of 1.
      const double ratio = value / b->second.time;
      const bool met = f.atLeast ? ratio >= f.goal : ratio <= f.goal;
      std::printf("%-62s %14.4g %14.4g %9.3f %s%-6g %s\n", f.title.c_str(), value, b->second.time,
                  ratio, f.atLeast ? ">=" : "<=", f.goal, met ? "met" : "MISSED");
    }
  }

 private:
  struct Result {
    double time = 0;
    bool fromMedian = false;
    std::map<std::string, double> counters;
  };
  std::map<std::string, Result> results_;
};

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  engine::log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  // Initialize has already taken out the flags it knows, so whatever remains is a mistyped option
  // and ends the run. A missed goal, by contrast, leaves the exit code at 0.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

#pragma once
// Shared pieces of the benchmark suite: figures reported as a ratio against a
// baseline measured in the same run, and a quiet headless engine.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace bench {

// A figure of the report: `measured` divided by `baseline` (both benchmark
// names as Google Benchmark prints them), compared with `goal` (at most, or at
// least when `atLeast`). `note` says what the figure is.
struct Figure {
  std::string title;
  std::string measured;
  std::string baseline;  // empty: the measured value itself, in `unit`
  double goal = 0;
  bool atLeast = false;
  std::string unit;      // for figures without a baseline
  std::string counter;   // a user counter to report instead of the time
};

int AddFigure(Figure f);
inline int AddRatio(std::string title, std::string measured, std::string baseline, double goal,
                    bool atLeast = false) {
  Figure f;
  f.title = std::move(title);
  f.measured = std::move(measured);
  f.baseline = std::move(baseline);
  f.goal = goal;
  f.atLeast = atLeast;
  return AddFigure(std::move(f));
}
// A figure read from a benchmark's user counter, with no baseline.
inline int AddCounter(std::string title, std::string measured, std::string counter, double goal,
                      std::string unit, bool atLeast = false) {
  Figure f;
  f.title = std::move(title);
  f.measured = std::move(measured);
  f.counter = std::move(counter);
  f.goal = goal;
  f.unit = std::move(unit);
  f.atLeast = atLeast;
  return AddFigure(std::move(f));
}
const std::vector<Figure>& Figures();

// A headless engine over a fresh data folder with the log silenced. With
// `gameTypes` the game's types and standard modules are installed.
std::unique_ptr<engine::Engine> MakeEngine(bool gameTypes, uint64_t seed = 1);
std::filesystem::path SourceContentDir();

}  // namespace bench

#define IV_CAT2(a, b) a##b
#define IV_CAT(a, b) IV_CAT2(a, b)
#define IV_RATIO(...) static const int IV_CAT(ivFigure_, __LINE__) = ::bench::AddRatio(__VA_ARGS__)
#define IV_COUNTER(...) \
  static const int IV_CAT(ivFigure_, __LINE__) = ::bench::AddCounter(__VA_ARGS__)

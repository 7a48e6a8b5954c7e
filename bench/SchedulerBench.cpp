// Routines and delayed calls through the scheduler against raw resumes and bare
// std::function loops.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace {

constexpr int kCount = 10000;
int g_sink = 0;

struct Host : engine::Component {};

engine::Routine EveryFrame() {
  for (;;) {
    ++g_sink;
    co_await engine::NextFrame();
  }
}
engine::Routine EverySecond() {
  for (;;) {
    ++g_sink;
    co_await engine::WaitForSeconds(1.0f);
  }
}
// The same coroutine shape suspended on a bare awaiter, for the raw loop.
engine::Routine RawLoop() {
  for (;;) {
    ++g_sink;
    co_await std::suspend_always{};
  }
}

struct Routines {
  std::unique_ptr<engine::Engine> e = bench::MakeEngine(false);
  Host* host = nullptr;
  explicit Routines(engine::Routine (*body)()) {
    e->ResetToEmptyScene("Bench");
    host = engine::GameObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < kCount; ++i) host->StartCoroutine(body());
    for (int i = 0; i < 3; ++i) e->Frame(1.0 / 60.0);
  }
};

void BM_RoutinesNextFrame(benchmark::State& state) {
  Routines r(&EveryFrame);
  for (auto _ : state) r.e->Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_RoutinesNextFrame);

void BM_RawResume(benchmark::State& state) {
  std::vector<engine::Routine::Handle> handles;
  for (int i = 0; i < kCount; ++i) handles.push_back(RawLoop().Release());
  for (auto _ : state) {
    for (auto h : handles) h.resume();
    benchmark::ClobberMemory();
  }
  for (auto h : handles) h.destroy();
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_RawResume);

// 10,000 routines parked in a 1-second wait: each comes due once a second.
void BM_RoutinesParked(benchmark::State& state) {
  Routines r(&EverySecond);
  for (auto _ : state) r.e->Frame(1.0 / 60.0);
}
BENCHMARK(BM_RoutinesParked);

// ---- delayed calls ----

struct Calls {
  std::unique_ptr<engine::Engine> e = bench::MakeEngine(false);
  Host* host = nullptr;
  Calls() {
    e->ResetToEmptyScene("Bench");
    host = engine::GameObject::Create("host")->AddComponent<Host>();
    e->Frame(1.0 / 60.0);
  }
};

// Each iteration schedules 10,000 calls (not timed) and times the frame that fires them.
void FireCalls(benchmark::State& state, float timeScale) {
  Calls c;
  c.e->time().timeScale = timeScale;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kCount; ++i) c.host->InvokeFunction([] { ++g_sink; }, 0.001f);
    state.ResumeTiming();
    c.e->Frame(1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
void BM_FireCalls(benchmark::State& s) { FireCalls(s, 1.0f); }
void BM_FireCallsHalfSpeed(benchmark::State& s) { FireCalls(s, 0.5f); }
BENCHMARK(BM_FireCalls);
BENCHMARK(BM_FireCallsHalfSpeed);

void BM_BareFunctions(benchmark::State& state) {
  std::vector<std::function<void()>> fns(kCount, [] { ++g_sink; });
  for (auto _ : state) {
    for (auto& f : fns) f();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BareFunctions);

// Scheduling one call; the pending calls are fired (untimed) every 10,000.
void BM_ScheduleCall(benchmark::State& state) {
  Calls c;
  int n = 0;
  for (auto _ : state) {
    c.host->InvokeFunction([] { ++g_sink; }, 0.001f);
    if (++n == kCount) {
      state.PauseTiming();
      c.e->Frame(1.0 / 60.0);
      n = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_ScheduleCall);

struct BareEntry {
  double due;
  uint64_t seq;
  std::function<void()> fn;
};
void BM_BareFunctionAndHeapPush(benchmark::State& state) {
  std::vector<BareEntry> heap;
  heap.reserve(kCount);
  auto later = [](const BareEntry& a, const BareEntry& b) { return a.due > b.due; };
  uint64_t seq = 0;
  for (auto _ : state) {
    heap.push_back(BareEntry{0.001 * static_cast<double>(seq % 7), seq, [] { ++g_sink; }});
    std::push_heap(heap.begin(), heap.end(), later);
    if (++seq % kCount == 0) {
      state.PauseTiming();
      heap.clear();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_BareFunctionAndHeapPush);

IV_RATIO("2. 10,000 next-frame routines vs raw resume() loop", "BM_RoutinesNextFrame",
          "BM_RawResume", 1.5);
IV_RATIO("2. 10,000 routines parked in 1 s waits vs resuming them all", "BM_RoutinesParked",
          "BM_RoutinesNextFrame", 0.05);
IV_RATIO("3. firing 10,000 due calls vs bare std::function loop", "BM_FireCalls",
          "BM_BareFunctions", 1.5);
IV_RATIO("3. scheduling a call vs std::function + heap push", "BM_ScheduleCall",
          "BM_BareFunctionAndHeapPush", 2.0);
IV_RATIO("3. firing at time scale 0.5 vs time scale 1", "BM_FireCallsHalfSpeed", "BM_FireCalls",
          1.02);

}  // namespace

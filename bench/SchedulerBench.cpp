// Routines and delayed calls through the scheduler against raw resumes and plain
// queues of std::function doing the same job (bare loops kept for reference). The sized benchmarks
// time the scheduler's own step of a frame (the clock advanced as the engine does, then the due
// work run), so the rest of the engine's frame does not hide in the ratio at small counts; one
// whole-frame benchmark stays for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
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

// The scheduler's part of a frame, as Engine::Frame does it.
void SchedulerStep(engine::Engine& e, double dt) {
  engine::TimeState& t = e.time();
  t.unscaledDeltaTime = static_cast<float>(dt);
  t.deltaTime = static_cast<float>(dt) * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += dt;
  t.frameCount += 1;
  e.scheduler().BeginFrame();
  e.scheduler().RunDue();
}

struct Routines {
  std::unique_ptr<engine::Engine> e = bench::MakeEngine(false);
  Host* host = nullptr;
  Routines(engine::Routine (*body)(), int count) {
    e->ResetToEmptyScene("Bench");
    host = engine::GameObject::Create("host")->AddComponent<Host>();
    for (int i = 0; i < count; ++i) host->StartCoroutine(body());
    for (int i = 0; i < 3; ++i) e->Frame(1.0 / 60.0);
  }
};

// Every routine waits a frame and is resumed once per step.
void BM_RoutinesNextFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Routines r(&EveryFrame, n);
  for (auto _ : state) SchedulerStep(*r.e, 1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutinesNextFrame)->Arg(100)->Arg(kCount)->Arg(100000);

// The same through the whole engine frame (input, physics step, update lists...).
void BM_RoutinesNextFrameEngine(benchmark::State& state) {
  Routines r(&EveryFrame, kCount);
  for (auto _ : state) r.e->Frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_RoutinesNextFrameEngine);

// The floor: each handle resumed from a dense array, no bookkeeping at all.
void BM_RawResume(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<engine::Routine::Handle> handles;
  for (int i = 0; i < n; ++i) handles.push_back(RawLoop().Release());
  for (auto _ : state) {
    for (auto h : handles) h.resume();
    benchmark::ClobberMemory();
  }
  for (auto h : handles) h.destroy();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RawResume)->Arg(100)->Arg(kCount)->Arg(100000);

// 10,000 routines parked in a 1-second wait: each comes due once a second.
void BM_RoutinesParked(benchmark::State& state) {
  Routines r(&EverySecond, kCount);
  for (auto _ : state) SchedulerStep(*r.e, 1.0 / 60.0);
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

constexpr double kFrame = 1.0 / 60.0;

// Each iteration schedules n calls with one delay (not timed) and times the
// step that fires them. Timed by hand around the step: the baseline below is
// timed the same way, so both carry the two clock reads (BM_ClockPair).
void BM_FireCalls(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Calls c;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) c.host->InvokeFunction([] { ++g_sink; }, 0.001f);
    const auto t0 = std::chrono::steady_clock::now();
    SchedulerStep(*c.e, kFrame);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FireCalls)->Arg(100)->Arg(kCount)->Arg(100000)->UseManualTime();

// The same job done plainly: std::function callables with their due times in a
// FIFO (one delay, so due times arrive in order, as on the engine's path), the
// due ones popped and called after the clock advanced a frame.
struct FifoCall {
  double due;
  std::function<void()> fn;
};
void BM_FifoFunctions(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::deque<FifoCall> fifo;
  double now = 0;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) fifo.push_back(FifoCall{now + 0.001, [] { ++g_sink; }});
    const auto t0 = std::chrono::steady_clock::now();
    now += kFrame;
    while (!fifo.empty() && fifo.front().due <= now) {
      fifo.front().fn();
      fifo.pop_front();
    }
    benchmark::ClobberMemory();
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FifoFunctions)->Arg(100)->Arg(kCount)->Arg(100000)->UseManualTime();

// For reference, the floor with no queue at all: one small std::function each
// from a dense array, called in turn.
void BM_BareFunctions(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::function<void()>> fns(static_cast<size_t>(n), [] { ++g_sink; });
  for (auto _ : state) {
    for (auto& f : fns) f();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareFunctions)->Arg(100)->Arg(kCount)->Arg(100000);

// What the hand timing costs per iteration.
void BM_ClockPair(benchmark::State& state) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(t1 - t0);
  }
}
BENCHMARK(BM_ClockPair);

// The time scale's cost: 10,000 calls with delays spread over 10 frames of
// scaled time, stepped until all have fired, at time scale 1 and 0.5 (where the
// same calls come due over twice as many frames). Reported per fired call
// (ns_per_fired_call). Delays cycle through ten values, so a tenth goes in order
// and the rest to the heap: both paths, and the steps in between, are paid.
void FireSpread(benchmark::State& state, float timeScale) {
  constexpr int kSpread = 10;
  Calls c;
  c.e->time().timeScale = timeScale;
  int64_t fired = 0;
  double seconds = 0;
  for (auto _ : state) {
    const int before = g_sink;
    for (int i = 0; i < kCount; ++i)
      c.host->InvokeFunction([] { ++g_sink; }, static_cast<float>(kFrame * (i % kSpread + 0.5)));
    const auto t0 = std::chrono::steady_clock::now();
    while (c.e->scheduler().PendingCalls() > 0) SchedulerStep(*c.e, kFrame);
    const auto t1 = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    seconds += s;
    fired += g_sink - before;
  }
  state.counters["ns_per_fired_call"] = fired ? seconds * 1e9 / static_cast<double>(fired) : 0;
  state.SetItemsProcessed(fired);
}
void BM_FireSpreadCalls(benchmark::State& s) { FireSpread(s, 1.0f); }
void BM_FireSpreadCallsHalfSpeed(benchmark::State& s) { FireSpread(s, 0.5f); }
BENCHMARK(BM_FireSpreadCalls)->UseManualTime();
BENCHMARK(BM_FireSpreadCallsHalfSpeed)->UseManualTime();

// Scheduling one call; the pending calls are fired (untimed) every 10,000.
void BM_ScheduleCall(benchmark::State& state) {
  Calls c;
  int n = 0;
  for (auto _ : state) {
    c.host->InvokeFunction([] { ++g_sink; }, 0.001f);
    if (++n == kCount) {
      state.PauseTiming();
      c.e->Frame(kFrame);
      n = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_ScheduleCall);

// The same job done plainly: a std::function made and pushed with its due time
// (one delay, in order) onto a FIFO, emptied (untimed) every 10,000.
void BM_FifoFunctionPush(benchmark::State& state) {
  std::deque<FifoCall> fifo;
  int n = 0;
  double now = 0;
  for (auto _ : state) {
    fifo.push_back(FifoCall{now + 0.001, [] { ++g_sink; }});
    if (++n == kCount) {
      state.PauseTiming();
      fifo.clear();
      now += kFrame;
      n = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FifoFunctionPush);

// For reference: a push onto a binary heap with seven distinct due times, so
// pushes sift (the engine's same-delay path never does).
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

IV_RATIO("2. 100 next-frame routines vs raw resume() loop", "BM_RoutinesNextFrame/100",
         "BM_RawResume/100", 1.5);
IV_RATIO("2. 10,000 next-frame routines vs raw resume() loop", "BM_RoutinesNextFrame/10000",
         "BM_RawResume/10000", 1.5);
IV_RATIO("2. 100,000 next-frame routines vs raw resume() loop", "BM_RoutinesNextFrame/100000",
         "BM_RawResume/100000", 1.5);
IV_RATIO("2. the 10,000 in a whole engine frame vs raw resume() loop", "BM_RoutinesNextFrameEngine",
         "BM_RawResume/10000", 1.5);
IV_RATIO("2. 10,000 routines parked in 1 s waits vs resuming them all", "BM_RoutinesParked",
         "BM_RoutinesNextFrame/10000", 0.05);
IV_RATIO("3. firing 100 due calls vs a plain FIFO of std::function", "BM_FireCalls/100/manual_time",
         "BM_FifoFunctions/100/manual_time", 1.5);
IV_RATIO("3. firing 10,000 due calls vs a plain FIFO of std::function",
         "BM_FireCalls/10000/manual_time", "BM_FifoFunctions/10000/manual_time", 1.5);
IV_RATIO("3. firing 100,000 due calls vs a plain FIFO of std::function",
         "BM_FireCalls/100000/manual_time", "BM_FifoFunctions/100000/manual_time", 1.5);
IV_RATIO("3. scheduling a call vs a plain FIFO push of std::function", "BM_ScheduleCall",
         "BM_FifoFunctionPush", 2.0);
// Both fire the same 10,000 calls an iteration, so their times compare per fired call.
IV_RATIO("3. time scale 0.5 vs 1, per fired call (due over 10/20 frames)",
         "BM_FireSpreadCallsHalfSpeed/manual_time", "BM_FireSpreadCalls/manual_time", 1.1);

}  // namespace

// The scheduler's queues hold bare routine handles and small call keys: what a
// stopped routine or a cancelled call leaves behind in them must never reach the
// routine or call that takes its slot next, and stopped frames go at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "tests/engine/Probes.h"
#include "tests/support/TestEngine.h"

using namespace engine;
using namespace probes;

namespace engine {
// Reaches the call generations, to put one next to its wrap without billions of calls.
struct SchedulerProbe {
  static uint32_t NextFreeId(const Scheduler& s) { return s.freeCalls_.back(); }
  static void SetGeneration(Scheduler& s, uint32_t id, uint32_t gen) { s.callGens_[id] = gen; }
  static uint32_t RetireGeneration() { return Scheduler::kRetireGen; }
  static bool Free(const Scheduler& s, uint32_t id) {
    return std::find(s.freeCalls_.begin(), s.freeCalls_.end(), id) != s.freeCalls_.end();
  }
};
}  // namespace engine

namespace {

class SchedulerSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProbes();
    Journal().clear();
    host = GameObject::Create("host")->AddComponent<Recorder>();
    eng.Frames(1);
  }
  testing_support::TestEngine eng;
  Recorder* host = nullptr;
};

Routine Ticking(int* runs, [[maybe_unused]] std::shared_ptr<int> keep) {
  for (;;) {
    co_await NextFrame();
    ++*runs;
  }
}

TEST_F(SchedulerSlots, ARoutineStoppedWhileQueuedGoesAtOnceAndItsSlotServesTheNextOne) {
  auto token = std::make_shared<int>(0);
  int oldRuns = 0, newRuns = 0;
  RoutineHandle old = host->StartCoroutine(Ticking(&oldRuns, token));
  host->StopCoroutine(old);  // its handle still sits in the next-frame queue
  EXPECT_EQ(token.use_count(), 1) << "the stopped frame goes at once";
  RoutineHandle fresh = host->StartCoroutine(Ticking(&newRuns, nullptr));
  ASSERT_EQ(fresh.slot, old.slot) << "set-up: the slot is reused";
  EXPECT_FALSE(eng->scheduler().Running(old));
  EXPECT_TRUE(eng->scheduler().Running(fresh));
  eng.Frames(3);
  EXPECT_EQ(oldRuns, 0);
  EXPECT_EQ(newRuns, 3) << "one resume a frame, not two";
}

Routine StopAndReplace(Component* c, RoutineHandle* victim, RoutineHandle* replacement,
                       int* replacementRuns) {
  co_await NextFrame();
  c->StopCoroutine(*victim);
  *replacement = c->StartCoroutine(Ticking(replacementRuns, nullptr));
}

TEST_F(SchedulerSlots, ARoutineStoppedLaterInTheSamePassDoesNotResumeItsSlotsNewRoutine) {
  auto token = std::make_shared<int>(0);
  int victimRuns = 0, replacementRuns = 0;
  RoutineHandle victim, replacement;
  host->StartCoroutine(StopAndReplace(host, &victim, &replacement, &replacementRuns));
  victim = host->StartCoroutine(Ticking(&victimRuns, token));  // queued behind the first
  eng.Frames(1);
  ASSERT_EQ(replacement.slot, victim.slot) << "set-up: the slot is reused within the pass";
  EXPECT_EQ(victimRuns, 0);
  EXPECT_EQ(replacementRuns, 0) << "not in the frame that started it";
  EXPECT_EQ(token.use_count(), 1);
  eng.Frames(2);
  EXPECT_EQ(replacementRuns, 2);
  EXPECT_EQ(eng->scheduler().RoutineCount(), 1u);
}

// A routine that stops itself and then waits: whichever wait it picks, it never
// comes back and its frame goes when the resume returns.
enum class WaitKind { Frame, Seconds, Realtime, Condition };
class StopSelfThenWait : public SchedulerSlots, public ::testing::WithParamInterface<WaitKind> {};

Routine StopSelf(Component* c, const RoutineHandle* self, WaitKind kind, int* after,
                 [[maybe_unused]] std::shared_ptr<int> keep) {
  co_await NextFrame();
  c->StopCoroutine(*self);
  switch (kind) {
    case WaitKind::Frame:
      co_await NextFrame();
      break;
    case WaitKind::Seconds:
      co_await WaitForSeconds(0.0f);
      break;
    case WaitKind::Realtime:
      co_await WaitForSecondsRealtime(0.0f);
      break;
    case WaitKind::Condition:
      co_await WaitUntil([] { return true; });
      break;
  }
  ++*after;
}

TEST_P(StopSelfThenWait, NeverResumesAndReleasesItsFrame) {
  auto token = std::make_shared<int>(0);
  int after = 0, otherRuns = 0;
  RoutineHandle self;
  self = host->StartCoroutine(StopSelf(host, &self, GetParam(), &after, token));
  eng.Frames(1);
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(eng->scheduler().RoutineCount(), 0u);
  host->StartCoroutine(Ticking(&otherRuns, nullptr));  // may take the slot
  eng.Frames(3);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(otherRuns, 3);
}
INSTANTIATE_TEST_SUITE_P(Waits, StopSelfThenWait,
                         ::testing::Values(WaitKind::Frame, WaitKind::Seconds, WaitKind::Realtime,
                                           WaitKind::Condition));

Routine Act(std::function<void()> act) {
  co_await NextFrame();
  act();
}

TEST_F(SchedulerSlots, AnOwnerDestroyedMidPassTakesItsQueuedRoutinesAtOnce) {
  auto* victim = GameObject::Create("victim")->AddComponent<Counter>();
  auto token = std::make_shared<int>(0);
  int runs = 0;
  host->StartCoroutine(Act([victim] { DestroyImmediate(victim->gameObject()); }));
  for (int i = 0; i < 3; ++i) victim->StartCoroutine(Ticking(&runs, token));
  eng.Frames(1);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(eng->scheduler().RoutineCount(), 0u);
  eng.Frames(2);
  EXPECT_TRUE(eng.log().Errors().empty());
}

TEST_F(SchedulerSlots, ASceneResetByARoutineDropsTheRoutinesQueuedBehindIt) {
  auto token = std::make_shared<int>(0);
  int runs = 0;
  host->StartCoroutine(Act([this] { eng->ResetToEmptyScene("Next"); }));
  host->StartCoroutine(Ticking(&runs, token));
  eng.Frames(3);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(eng->scheduler().RoutineCount(), 0u);
  EXPECT_EQ(eng->activeScene().name(), "Next");
}

// Many routines of one owner end on their own; the rest are still stopped, newest
// first, by StopAllCoroutines.
struct EndNote {
  std::vector<int>* ended;
  int index;
  ~EndNote() { ended->push_back(index); }
};
Routine Tracked(std::vector<int>* ended, int index, bool finishes) {
  EndNote note{ended, index};
  co_await NextFrame();
  if (finishes) co_return;
  for (;;) co_await NextFrame();
}

TEST_F(SchedulerSlots, RoutinesEndingOnTheirOwnLeaveTheOwnersListInOrder) {
  std::vector<int> ended;
  for (int i = 0; i < 40; ++i) host->StartCoroutine(Tracked(&ended, i, i % 4 != 3));
  eng.Frames(1);
  EXPECT_EQ(ended.size(), 30u);
  EXPECT_EQ(eng->scheduler().RoutineCount(), 10u);
  ended.clear();
  host->StopAllCoroutines();
  EXPECT_EQ(ended, (std::vector<int>{39, 35, 31, 27, 23, 19, 15, 11, 7, 3}));
  EXPECT_EQ(eng->scheduler().RoutineCount(), 0u);
}

// ---- delayed calls ----

TEST_F(SchedulerSlots, ACallInTheSlotOfACancelledOneIgnoresTheOldKey) {
  Scheduler& s = eng->scheduler();
  std::vector<std::string> fired;
  // The first call holds the in-order queue, so the next, due sooner, goes to the heap.
  s.ScheduleCall(
      host, [&] { fired.push_back("late"); }, "", 1.0, -1);
  s.ScheduleCall(
      host, [&] { fired.push_back("cancelled"); }, "Early", 0.1, -1);
  const std::string early = "Early";
  s.CancelCalls(host, &early);
  s.ScheduleCall(
      host, [&] { fired.push_back("reused"); }, "", 0.5, -1);
  s.ScheduleCall(
      host, [&] { fired.push_back("repeat"); }, "Repeat", 0.3, 0.3);
  EXPECT_EQ(s.PendingCalls(), 3u);
  eng.Frames(20, 0.01);  // the cancelled call's key comes due
  EXPECT_TRUE(fired.empty());
  eng.Frames(40, 0.01);  // 0.6 s
  EXPECT_EQ(fired, (std::vector<std::string>{"repeat", "reused"}));
  EXPECT_TRUE(s.HasCall(host, "Repeat"));
  EXPECT_FALSE(s.HasCall(host, "Early"));
  eng.Frames(50, 0.01);  // 1.1 s
  EXPECT_EQ(fired, (std::vector<std::string>{"repeat", "reused", "repeat", "repeat", "late"}));
  EXPECT_EQ(s.PendingCalls(), 1u);
}

TEST_F(SchedulerSlots, CallsFireAtHalfTimeScaleOnTheScaledClock) {
  Time::SetTimeScale(0.5f);
  int fired = 0;
  for (int i = 0; i < 100; ++i) host->InvokeFunction([&] { ++fired; }, 0.1f);
  eng.Frames(19, 0.01);  // 0.095 scaled seconds
  EXPECT_EQ(fired, 0);
  eng.Frames(2, 0.01);
  EXPECT_EQ(fired, 100);
  EXPECT_EQ(eng->scheduler().PendingCalls(), 0u);
}

// ---- new ways to fail of the queues ----

// A routine that starts another, which stops the first at once: the starter is
// running, so it is only marked, and it never comes back.
Routine StopsItsStarter(Component* c, const RoutineHandle* starter) {
  c->StopCoroutine(*starter);
  co_await NextFrame();
}
Routine StartsItsStopper(Component* c, const RoutineHandle* self, int* after,
                         [[maybe_unused]] std::shared_ptr<int> keep) {
  co_await NextFrame();
  c->StartCoroutine(StopsItsStarter(c, self));
  ++*after;  // still inside this resume: the frame is alive until it returns
  co_await NextFrame();
  ++*after;
}

TEST_F(SchedulerSlots, ARoutineStoppedByOneItStartsFinishesItsResumeAndGoes) {
  auto token = std::make_shared<int>(0);
  int after = 0;
  RoutineHandle self;
  self = host->StartCoroutine(StartsItsStopper(host, &self, &after, token));
  eng.Frames(3);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(eng->scheduler().RoutineCount(), 0u) << "the stopper ended after its one wait";
}

// Frame waits and calls keep their scheduling order even when a frame began
// without a step, so that two frames' waits share one run.
Routine Noting(std::vector<std::string>* order, std::string name) {
  co_await NextFrame();
  order->push_back(name);
}

TEST_F(SchedulerSlots, AFrameWithoutAStepKeepsTheOrderOfWaitsAndCalls) {
  Scheduler& s = eng->scheduler();
  std::vector<std::string> order;
  host->StartCoroutine(Noting(&order, "a"));
  s.ScheduleCall(
      host, [&] { order.push_back("call 1"); }, "", 0, -1);
  host->StartCoroutine(Noting(&order, "b"));
  s.BeginFrame();  // no step follows
  host->StartCoroutine(Noting(&order, "c"));
  s.ScheduleCall(
      host, [&] { order.push_back("call 2"); }, "", 0, -1);
  host->StartCoroutine(Noting(&order, "d"));
  eng.Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "call 1", "b", "c", "call 2", "d"}));
  EXPECT_EQ(s.RoutineCount(), 0u);
}

TEST_F(SchedulerSlots, CancellingAOneShotByNameDropsItsCapturesAtOnce) {
  auto token = std::make_shared<int>(0);
  std::vector<std::string> fired;
  Scheduler& s = eng->scheduler();
  s.ScheduleCall(
      host, [&] { fired.push_back("before"); }, "", 0.1, -1);
  s.ScheduleCall(
      host, [&, token] { fired.push_back("named"); }, "Named", 0.1, -1);
  s.ScheduleCall(
      host, [&] { fired.push_back("after"); }, "", 0.1, -1);
  token.reset();
  std::weak_ptr<int> watch;
  {
    auto again = std::make_shared<int>(1);
    watch = again;
    s.ScheduleCall(
        host, [&, again] { fired.push_back("named again"); }, "Named", 0.2, -1);
  }
  ASSERT_TRUE(s.HasCall(host, "Named"));
  const std::string named = "Named";
  s.CancelCalls(host, &named);
  EXPECT_TRUE(watch.expired()) << "the cancelled call's captures went with it";
  EXPECT_FALSE(s.HasCall(host, "Named"));
  EXPECT_EQ(s.PendingCalls(), 2u);
  eng.Frames(30, 0.01);
  EXPECT_EQ(fired, (std::vector<std::string>{"before", "after"}));
}

TEST_F(SchedulerSlots, ACallIdNearItsGenerationWrapIsRetiredNotReused) {
  Scheduler& s = eng->scheduler();
  std::vector<std::string> fired;
  const std::string name = "Old";
  s.ScheduleCall(
      host, [&] { fired.push_back("first"); }, "Old", 0.1, -1);
  s.CancelCalls(host, &name);
  const uint32_t id = SchedulerProbe::NextFreeId(s);
  SchedulerProbe::SetGeneration(s, id, SchedulerProbe::RetireGeneration() - 1);
  s.ScheduleCall(
      host, [&] { fired.push_back("old"); }, "Old", 0.1, -1);  // takes that id
  s.CancelCalls(host, &name);                                  // its entry stays queued, stale
  EXPECT_FALSE(SchedulerProbe::Free(s, id)) << "the worn id is not handed out again";
  s.ScheduleCall(
      host, [&] { fired.push_back("fresh"); }, "", 0.1, -1);
  eng.Frames(30, 0.01);
  EXPECT_EQ(fired, (std::vector<std::string>{"fresh"}));
  EXPECT_EQ(s.PendingCalls(), 0u);
}

TEST_F(SchedulerSlots, ACallThatResetsTheSceneKeepsItsOwnCapturesUntilItReturns) {
  auto token = std::make_shared<int>(7);
  int seen = 0;
  int later = 0;
  host->InvokeFunction(
      [this, token, &seen] {
        eng->ResetToEmptyScene("Next");
        seen = *token;  // the capture outlives the scene change inside the call
      },
      0.0f);
  host->InvokeFunction([&later] { ++later; }, 0.0f);
  std::weak_ptr<int> watch = token;
  token.reset();
  eng.Frames(2);
  EXPECT_EQ(seen, 7);
  EXPECT_EQ(later, 0);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(eng->scheduler().PendingCalls(), 0u);
}

}  // namespace

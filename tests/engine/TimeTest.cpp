/*
 * Drives the engine frame by frame with chosen time steps and checks what the clock, the fixed
 * steps, delayed calls and coroutines do with them. Components from the probes header, or declared
 * here, record what was called, and the tests compare those records after each batch of frames.
 * Calls and routines are scheduled between frames and resumed inside them, so each test schedules,
 * steps and then looks. Time scale is the main lever: it slows or stops scaled waits but not
 * realtime ones. The last test covers the seeded random generator and needs no engine.
 */
#include <gtest/gtest.h>

#include "tests/engine/Probes.h"
#include "tests/support/TestEngine.h"

using namespace engine;
using namespace probes;

namespace {

// Base fixture with a fresh engine for each test. The journal is cleared in SetUp so that entries
// recorded earlier cannot show up in a test's comparison.
class Timing : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProbes();
    Journal().clear();
  }
  testing_support::TestEngine eng;
};

TEST_F(Timing, FrameTimeIsClampedScaledAndCounted) {
  eng->Frame(1.0);  // a hitch: clamped to a third of a second
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
  EXPECT_EQ(Time::frameCount(), 1);
  Time::SetTimeScale(0.5f);
  eng->Frame(0.1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  // Only scaled time takes the factor: 1/3 + 0.1 * 0.5 is about 0.383 for time, against 1/3 + 0.1,
  // about 0.433, for unscaledTime.
  EXPECT_NEAR(Time::time(), 1.0 / 3.0 + 0.05, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 1.0 / 3.0 + 0.1, 1e-6);
  Time::SetTimeScale(0);
  eng->Frame(0.1);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  // A frame at scale 0 still counts, although it adds no scaled time.
  EXPECT_EQ(Time::frameCount(), 3);
}

// One row: frame length in seconds, time scale, number of frames and the fixed steps expected from
// them all.
struct StepCase {
  double dt;
  float scale;
  int frames;
  int steps;
};
class PhysicsSteps : public Timing, public ::testing::WithParamInterface<StepCase> {};
TEST_P(PhysicsSteps, OneStepPerFiftiethOfScaledTime) {
  auto c = GetParam();
  struct Stepper : Component {
    int steps = 0;
    float seenDt = 0;
    // Reads deltaTime from inside the step, where it must be the fixed 0.02 whatever the frame
    // length or time scale.
    void FixedUpdate() override {
      ++steps;
      seenDt = Time::deltaTime();
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<Stepper>();
  // A zero-length frame starts the component without adding time, so the step count begins from
  // nothing.
  eng->Frame(0);  // start it
  Time::SetTimeScale(c.scale);
  eng.Frames(c.frames, c.dt);
  EXPECT_EQ(s->steps, c.steps);
  if (c.steps) {
    EXPECT_FLOAT_EQ(s->seenDt, 0.02f);
  }
}
// Steps are the scaled time divided by 0.02, with remainders carried between frames: four frames
// of 0.05 make 0.2 s, so 10 steps. In the last row the 1.0 s frame is first clamped to a third of
// a second, which holds 16 whole steps.
INSTANTIATE_TEST_SUITE_P(Table, PhysicsSteps,
                         ::testing::Values(StepCase{0.02, 1, 10, 10}, StepCase{0.01, 1, 10, 5},
                                           StepCase{0.05, 1, 4, 10}, StepCase{1.0 / 60, 1, 60, 50},
                                           StepCase{0.02, 0, 100, 0}, StepCase{0.02, 2, 5, 10},
                                           StepCase{1.0, 1, 1, 16}));

TEST_F(Timing, FrameRunsItsStepsInOrder) {
  struct Sched : Recorder {
    void Start() override {
      Recorder::Start();
      // A delay of zero waits for the next frame, so Ping scheduled in the first frame lands in
      // the second, the one being recorded.
      Invoke("Ping", 0);
    }
  };
  Registry::Get().Component<Sched, Recorder>("Sched");
  auto* go = GameObject::Create("a");
  go->AddComponent<Sched>();
  eng.Frames(1, 0.02);
  // Drops the entries of the start-up frame. The 0.02 s frame after it holds exactly one fixed
  // step, so each callback appears once.
  Journal().clear();
  eng.Frames(1, 0.02);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.Ping", "a.LateUpdate",
                                                 "a.OnGUI"}));
}

TEST_F(Timing, DelayedCallsRunInSchedulingOrderNotBeforeTheNextFrame) {
  auto* r = GameObject::Create("r")->AddComponent<Recorder>();
  eng.Frames(1);
  Journal().clear();
  std::vector<std::string> order;
  r->InvokeFunction([&] { order.push_back("late-due-first-scheduled"); }, 0.05f);
  r->InvokeFunction([&] { order.push_back("early-due"); }, 0.0f);
  r->InvokeFunction([&] { order.push_back("same-due-second"); }, 0.05f);
  EXPECT_TRUE(order.empty());
  eng.Frames(1, 0.1);  // all three are due now
  // The call due at once was scheduled second and still runs second: calls due in the same frame
  // follow scheduling order, not due time.
  EXPECT_EQ(order, (std::vector<std::string>{"late-due-first-scheduled", "early-due",
                                             "same-due-second"}));
}

TEST_F(Timing, ADelayOfZeroRunsOnTheNextUpdateAndTwiceScheduledRunsTwice) {
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  c->Invoke("Ping", 0);
  c->Invoke("Ping", 0);
  EXPECT_EQ(c->pings, 0);
  eng.Frames(1);
  EXPECT_EQ(c->pings, 2);
}

TEST_F(Timing, DelayedCallsHoldAtTimeScaleZeroRunWhenDisabledAndDropWithTheComponent) {
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  c->Invoke("Ping", 0.5f);
  Time::SetTimeScale(0);
  // The frames pass at scale 0, so the 0.5 s delay makes no progress; it runs out only in the 31
  // frames after the scale is back at 1.
  eng.Frames(120);
  EXPECT_EQ(c->pings, 0);
  Time::SetTimeScale(1);
  c->SetEnabled(false);
  eng.Frames(31);
  EXPECT_EQ(c->pings, 1) << "runs although the component is disabled";

  c->Invoke("Ping", 0.1f);
  // The component is not read after Destroy; the empty error log is the check that the pending
  // call was dropped quietly.
  engine::Destroy(c);
  eng.Frames(20);
  EXPECT_TRUE(eng.log().Errors().empty());
}

TEST_F(Timing, RepeatingCallsAndCancel) {
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  c->InvokeRepeating("Ping", 0.1f, 0.1f);
  EXPECT_TRUE(c->IsInvoking("Ping"));
  eng.Frames(35, 0.01);  // 0.35 s: at 0.1, 0.2, 0.3
  EXPECT_EQ(c->pings, 3);
  c->CancelInvoke("Ping");
  EXPECT_FALSE(c->IsInvoking("Ping"));
  // Another 0.5 s would bring more pings at this interval if the cancel had not worked.
  eng.Frames(50, 0.01);
  EXPECT_EQ(c->pings, 3);
}

TEST_F(Timing, InvokeOfAnUnknownOperationIsAnErrorLine) {
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  c->Invoke("NoSuchThing", 0);
  ASSERT_EQ(eng.log().Errors().size(), 1u);
  EXPECT_NE(eng.log().Errors()[0].find("NoSuchThing"), std::string::npos);
}

// ---- routines ----

struct Walker : Component {
  std::vector<std::string> steps;
  bool flag = false;
  Routine Walk() {
    steps.push_back("begin");
    co_await WaitForSeconds(1.0f);
    steps.push_back("after 1s");
    co_await NextFrame();
    steps.push_back("next frame");
    co_await WaitUntil([this] { return flag; });
    steps.push_back("flag");
  }
  Routine Realtime() {
    co_await WaitForSecondsRealtime(0.5f);
    steps.push_back("realtime");
  }
  Routine Forever() {
    for (;;) {
      co_await NextFrame();
      steps.push_back("tick");
    }
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("routine broke");
  }
};

class Routines : public Timing {
 protected:
  // Overrides the base SetUp, so it must call it. Walker is registered once because the registry
  // outlives a test, and Forever is registered as an operation so that a test can start it by
  // name.
  void SetUp() override {
    Timing::SetUp();
    if (!Registry::Get().Has("Walker"))
      Registry::Get().Component<Walker>("Walker").Op("Forever", &Walker::Forever);
  }
};

TEST_F(Routines, RunAtOnceUpToTheFirstWaitThenResumeOnTime) {
  auto* w = GameObject::Create("w")->AddComponent<Walker>();
  RoutineHandle h = w->StartCoroutine(w->Walk());
  EXPECT_EQ(w->steps, (std::vector<std::string>{"begin"}));
  // Three frames of 0.25 s make 0.75 s, short of the one-second wait; the fourth reaches it. The
  // frame length stays under the clamp of a third of a second, so no time is cut off.
  eng.Frames(3, 0.25);
  EXPECT_EQ(w->steps.size(), 1u);
  eng.Frames(1, 0.25);
  EXPECT_EQ(w->steps.back(), "after 1s");
  eng.Frames(1, 0.25);
  EXPECT_EQ(w->steps.back(), "next frame");
  // The condition is false, so the routine stays parked however many frames pass; setting the flag
  // releases it on the next frame.
  eng.Frames(5, 0.25);
  EXPECT_EQ(w->steps.back(), "next frame");
  w->flag = true;
  EXPECT_TRUE(eng->scheduler().Running(h));
  eng.Frames(1);
  EXPECT_EQ(w->steps.back(), "flag");
  EXPECT_FALSE(eng->scheduler().Running(h));
}

TEST_F(Routines, ScaledWaitsHoldAtTimeScaleZeroRealtimeWaitsDoNot) {
  auto* w = GameObject::Create("w")->AddComponent<Walker>();
  Time::SetTimeScale(0);
  w->StartCoroutine(w->Walk());
  w->StartCoroutine(w->Realtime());
  eng.Frames(120);
  // Walk never gets past its scaled wait, while the realtime wait of 0.5 s ends within the 120
  // frames.
  EXPECT_EQ(w->steps, (std::vector<std::string>{"begin", "realtime"}));
}

TEST_F(Routines, StopOnDeactivateAndDestroyNotOnDisable) {
  auto* w = GameObject::Create("w")->AddComponent<Walker>();
  w->StartCoroutine(w->Forever());
  eng.Frames(2);
  w->SetEnabled(false);
  eng.Frames(2);
  EXPECT_EQ(w->steps.size(), 4u) << "a disabled component's routines go on";
  w->gameObject()->SetActive(false);
  eng.Frames(2);
  EXPECT_EQ(w->steps.size(), 4u);
  w->gameObject()->SetActive(true);
  w->SetEnabled(true);
  w->StartCoroutine("Forever");
  eng.Frames(1);
  // One tick, from 4 to 5, shows that only the newly started routine runs: reactivating the object
  // did not revive the old one, which would have added a second tick.
  EXPECT_EQ(w->steps.size(), 5u);
  w->StopAllCoroutines();
  eng.Frames(3);
  EXPECT_EQ(w->steps.size(), 5u);
  w->StartCoroutine(w->Forever());
  // The component goes with its object, so from here on the test asks the scheduler and no longer
  // touches w.
  DestroyImmediate(w->gameObject());
  eng.Frames(3);
  EXPECT_EQ(eng->scheduler().RoutineCount(), 0u);
}

TEST_F(Routines, AnErrorInARoutineIsOneLineAndEndsOnlyThatRoutine) {
  auto* w = GameObject::Create("w")->AddComponent<Walker>();
  // The name given as second argument is the one the error line quotes.
  w->StartCoroutine(w->Throws(), "Throws");
  w->StartCoroutine(w->Forever());
  eng.Frames(3);
  ASSERT_EQ(eng.log().Errors().size(), 1u);
  EXPECT_NE(eng.log().Errors()[0].find("w: Walker.routine Throws failed: routine broke"),
            std::string::npos)
      << eng.log().Errors()[0];
  // Forever ticks in all three frames, including the one in which the other routine throws.
  EXPECT_EQ(w->steps.size(), 3u);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
  auto* w = GameObject::Create("w")->AddComponent<Walker>();
  w->gameObject()->SetActive(false);
  RoutineHandle h = w->StartCoroutine(w->Forever());
  // A refused start returns an invalid handle and logs one error line.
  EXPECT_FALSE(h.valid());
  EXPECT_EQ(eng.log().Errors().size(), 1u);
}

TEST_F(Routines, WaitingForAnotherRoutine) {
  struct Chain : Component {
    Walker* w = nullptr;
    bool done = false;
    Routine Run() {
      // Waiting on the handle of another routine parks this one until that routine ends, here
      // after its 0.5 s realtime wait.
      co_await w->StartCoroutine(w->Realtime());
      done = true;
    }
  };
  auto* go = GameObject::Create("w");
  auto* w = go->AddComponent<Walker>();
  auto* ch = go->AddComponent<Chain>();
  ch->w = w;
  ch->StartCoroutine(ch->Run());
  // 29 frames fall just short of 0.5 s; the three after them carry the wait past it and leave room
  // for the waiting routine to resume.
  eng.Frames(29);
  EXPECT_FALSE(ch->done);
  eng.Frames(3);
  EXPECT_TRUE(ch->done);
}

// ---- random ----

TEST(RandomGen, SeededSequencesRepeatAndRangesHold) {
  RandomGenerator a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(-200, 200);
    EXPECT_EQ(x, b.Range(-200, 200));
    // All three generators draw once per round, which keeps a and b in step; |= evaluates its
    // right side even when differs is already true.
    differs |= x != c.Range(-200, 200);
    EXPECT_GE(x, -200);
    EXPECT_LT(x, 200);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Range(5, 5), 5);
  // An empty or reversed integer range returns its first argument. Otherwise the upper bound is
  // excluded for integers, while the float version may return it.
  EXPECT_EQ(a.Range(7, 3), 7);
  for (int i = 0; i < 10000; ++i) {
    int v = a.Range(0, 2);
    EXPECT_TRUE(v == 0 || v == 1);
    float f = a.Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
  }
}

}  // namespace

// The frame's bookkeeping under the conditions that break cheap schemes: calls
// that cancel or outgrow their own storage while they run, a scene that goes in
// the middle of a pass, holes in the update lists, routines and calls mixed in
// one frame.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "tests/engine/Probes.h"
#include "tests/support/TestEngine.h"

using namespace engine;
using namespace probes;

namespace {

// Each test gets its own engine, since gtest builds a new fixture per test. The journal lives
// outside the fixture, so it is cleared here or lines from an earlier test would show up in this
// one.
class Bookkeeping : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProbes();
    Journal().clear();
  }
  testing_support::TestEngine eng;
};

// ---- the callable behind delayed calls ----

struct CaptureCase {
  const char* label;
  size_t padding;  // bytes captured besides the counter
};
class CallFnCaptures : public ::testing::TestWithParam<CaptureCase> {};

// The padding is part of the lambda's capture, so N sets how much the CallFn must store. The
// copied counter makes use_count() tell how many captures are alive.
template <size_t N>
CallFn MakeCounting(std::shared_ptr<int> counter) {
  std::array<char, N> pad{};
  // The call adds this byte rather than a literal 1, so a move that lost the captured bytes would
  // show as a wrong count.
  pad[0] = 1;
  return CallFn([counter, pad] { *counter += pad[0]; });
}
// A template argument must be a constant, so the runtime padding is mapped to one of three fixed
// sizes: 8 gives 8, 24 gives 24, and anything above 24 gives 200.
CallFn MakeCountingOfSize(size_t padding, std::shared_ptr<int> counter) {
  if (padding <= 8) return MakeCounting<8>(std::move(counter));
  if (padding <= 24) return MakeCounting<24>(std::move(counter));
  return MakeCounting<200>(std::move(counter));
}

TEST_P(CallFnCaptures, CallsOnceMovesAndDestroysItsCaptureExactlyOnce) {
  auto counter = std::make_shared<int>(0);
  {
    CallFn f = MakeCountingOfSize(GetParam().padding, counter);
    // One reference is the test's own and one is the capture's. A third would mean that a copy was
    // left behind.
    EXPECT_EQ(counter.use_count(), 2);
    CallFn moved(std::move(f));
    EXPECT_FALSE(f);
    EXPECT_EQ(counter.use_count(), 2) << "a move keeps one capture";
    CallFn assigned;
    assigned = std::move(moved);
    assigned();
    EXPECT_EQ(*counter, 1);
    assigned.Reset();
    EXPECT_EQ(counter.use_count(), 1) << "reset destroys the capture";
    // This callable is neither called nor reset, so leaving the block must release its capture
    // through the destructor alone.
    assigned = MakeCountingOfSize(GetParam().padding, counter);
  }
  EXPECT_EQ(counter.use_count(), 1) << "the destructor releases the capture";
}
INSTANTIATE_TEST_SUITE_P(Sizes, CallFnCaptures,
                         ::testing::Values(CaptureCase{"small", 8}, CaptureCase{"inline", 24},
                                           CaptureCase{"heap", 200}),
                         [](const auto& info) { return std::string(info.param.label); });

// Wrapping an empty std::function like any other callable would give a CallFn that tests true and
// throws std::bad_function_call when run. The emptiness has to carry over.
TEST(CallFn, AnEmptyStdFunctionStaysEmpty) {
  std::function<void()> none;
  CallFn f(none);
  EXPECT_FALSE(f);
  CallFn g(std::function<void()>([] {}));
  EXPECT_TRUE(g);
}

// ---- delayed calls ----

TEST_F(Bookkeeping, ARepeatingCallThatCancelsItselfWhileRunningStopsCleanly) {
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  int runs = 0;
  // Scheduled first, so it pings once before the second call cancels everything on the component
  // in the same frame.
  c->InvokeRepeating(&Counter::Ping, 0.0f, 0.01f);
  c->InvokeFunction(
      [&] {
        ++runs;
        c->CancelInvoke();
      },
      0.0f);
  eng.Frames(1);
  EXPECT_EQ(runs, 1);
  eng.Frames(10);
  EXPECT_EQ(c->pings, 1) << "cancelled by the other call of the same frame";
  EXPECT_EQ(eng->scheduler().PendingCalls(), 0u);

  // The repeating call itself cancels while it runs; its capture must survive the call.
  auto big = std::make_shared<std::string>(std::string(100, 'x'));
  // Together with the string pointer this makes a capture of more than 64 bytes. Its bytes are
  // zero, so pad[0] adds nothing to the sum below.
  std::array<char, 64> pad{};
  int seen = 0;
  struct Canceller : Component {};
  auto* k = GameObject::Create("k")->AddComponent<Canceller>();
  eng->scheduler().ScheduleCall(
      k,
      [&, big, pad] {
        // The cancel comes before the captures are read: freeing the call's storage at once would
        // leave the next line reading destroyed memory.
        k->CancelInvoke();
        seen += static_cast<int>(big->size()) + pad[0];
      },
      "", 0.0, 0.01);
  eng.Frames(3);
  // One run adds the string's 100 characters, so a second run would give 200.
  EXPECT_EQ(seen, 100);
  EXPECT_EQ(big.use_count(), 1) << "the call's capture is released after it ran";
}

TEST_F(Bookkeeping, CallsScheduledWhileCallsRunWaitForTheNextFrameEvenWhenStorageGrows) {
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  std::vector<int> order;
  int fired = 0;
  // One call schedules 2,000 more (many storage blocks) and keeps a capture it reads
  // after scheduling: the running call must not move.
  auto tag = std::make_shared<int>(7);
  c->InvokeFunction(
      [&, tag] {
        // The inner calls run a frame later, when this lambda and its captures are gone, so they
        // refer only to the test's own local.
        for (int i = 0; i < 2000; ++i) c->InvokeFunction([&fired] { ++fired; }, 0.0f);
        order.push_back(*tag);
      },
      0.0f);
  eng.Frames(1);
  EXPECT_EQ(order, std::vector<int>{7});
  EXPECT_EQ(fired, 0) << "not in the frame that scheduled them";
  eng.Frames(1);
  EXPECT_EQ(fired, 2000);
  EXPECT_EQ(eng->scheduler().PendingCalls(), 0u);
}

// The error report must not take the object's name from the component, which is already destroyed
// when the exception arrives. The message is kept and the name is left out.
TEST_F(Bookkeeping, ACallThatThrowsAfterDestroyingItsComponentLogsWithoutTheObject) {
  auto* c = GameObject::Create("gone")->AddComponent<Counter>();
  c->InvokeFunction(
      [c] {
        DestroyImmediate(c->gameObject());
        throw std::runtime_error("late");
      },
      0.0f);
  eng.Frames(1);
  ASSERT_EQ(eng.log().Errors().size(), 1u);
  EXPECT_NE(eng.log().Errors()[0].find("late"), std::string::npos);
  EXPECT_EQ(eng.log().Errors()[0].find("gone"), std::string::npos);
}

// Both calls are due in the same frame and the reset is scheduled first. The second belongs to a
// component of the old scene, so it must not run in that frame or in the two after it.
TEST_F(Bookkeeping, ASceneResetByACallDropsTheRestOfThatFramesCalls) {
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  int after = 0;
  c->InvokeFunction([&] { eng->ResetToEmptyScene("Next"); }, 0.0f);
  c->InvokeFunction([&] { ++after; }, 0.0f);
  eng.Frames(3);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(eng->activeScene().name(), "Next");
  EXPECT_EQ(eng->scheduler().PendingCalls(), 0u);
}

// ---- routines and calls in one frame ----

TEST_F(Bookkeeping, FrameWaitsTimedWaitsAndCallsRunInSchedulingOrder) {
  auto* r = GameObject::Create("r")->AddComponent<Recorder>();
  eng.Frames(1);
  std::vector<std::string> order;
  // The label is passed by value because the coroutine keeps copies of its parameters across the
  // wait. Captures are reached through the lambda object itself, so both lambdas must outlive the
  // routines they start.
  auto waitFrame = [&](std::string label) -> Routine {
    co_await NextFrame();
    order.push_back(label);
  };
  auto waitZero = [&](std::string label) -> Routine {
    co_await WaitForSeconds(0.0f);
    order.push_back(label);
  };
  // The digit in each label is its place in the scheduling order. Separate queues for waits and
  // calls would group them, for example frame-1, frame-3, frame-5 before call-2.
  r->StartCoroutine(waitFrame("frame-1"));
  r->InvokeFunction([&] { order.push_back("call-2"); }, 0.0f);
  r->StartCoroutine(waitFrame("frame-3"));
  r->StartCoroutine(waitZero("timed-4"));
  r->StartCoroutine(waitFrame("frame-5"));
  r->InvokeFunction([&] { order.push_back("call-6"); }, 0.0f);
  eng.Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"frame-1", "call-2", "frame-3", "timed-4", "frame-5",
                                             "call-6"}));
}

TEST_F(Bookkeeping, ARoutineStoppedByAnEarlierOneInTheSameFrameDoesNotResume) {
  auto* r = GameObject::Create("r")->AddComponent<Recorder>();
  int resumed = 0;
  RoutineHandle second;
  auto first = [&]() -> Routine {
    co_await NextFrame();
    // The handle is read through a reference when this routine resumes, by which time the test has
    // assigned it. Both routines wait for the same frame, so the second is stopped just before its
    // turn.
    r->StopCoroutine(second);
  };
  auto counting = [&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      ++resumed;
    }
  };
  r->StartCoroutine(first());
  second = r->StartCoroutine(counting());
  eng.Frames(5);
  EXPECT_EQ(resumed, 0);
  EXPECT_FALSE(RoutineRunning(second));
}

// ---- update lists ----

TEST_F(Bookkeeping, RemovingFromTheMiddleKeepsTheOrderAndTheOthersSwitchable) {
  std::vector<Recorder*> rs;
  for (const char* n : {"a", "b", "c", "d", "e"})
    rs.push_back(GameObject::Create(n)->AddComponent<Recorder>());
  eng.Frames(1);
  DestroyImmediate(rs[1]);   // a hole before the others
  eng.Frames(1);             // closed up at the end of this frame
  rs[3]->SetEnabled(false);  // d moved down: switching it must hit its new place
  Journal().clear();
  eng.Frames(1);
  // ".Update" is 7 characters long with its dot, so "a.FixedUpdate" and "a.LateUpdate" do not
  // match.
  auto updates = [] {
    std::vector<std::string> u;
    for (const std::string& s : Journal())
      if (s.size() > 7 && s.compare(s.size() - 7, 7, ".Update") == 0) u.push_back(s);
    return u;
  };
  EXPECT_EQ(updates(), (std::vector<std::string>{"a.Update", "c.Update", "e.Update"}));
  rs[3]->SetEnabled(true);
  Journal().clear();
  eng.Frames(1);
  // The component switched back on returns to its place between c and e, not to the end of the
  // list.
  EXPECT_EQ(updates(), (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "e.Update"}));
  EXPECT_EQ(eng->UpdateListSize(Phase::Update), 4u);
}

TEST_F(Bookkeeping, ASceneResetInTheMiddleOfAPassCallsNothingOfTheOldScene) {
  struct Resetter : Component {
    std::function<void()> act;
    void Update() override {
      // The function is moved out of the member before it runs, because the reset destroys this
      // component and its members with it. The temporary lives until the call returns, and the
      // emptied member keeps it from running twice.
      if (act) std::exchange(act, nullptr)();
    }
  };
  // Created before the recorders, so its reset happens while they are still ahead in the same
  // pass.
  auto* first = GameObject::Create("first")->AddComponent<Resetter>();
  for (int i = 0; i < 3; ++i) GameObject::Create("old")->AddComponent<Recorder>();
  eng.Frames(1);
  first->act = [&] {
    eng->ResetToEmptyScene("Fresh");
    GameObject::Create("new")->AddComponent<Recorder>();
  };
  Journal().clear();
  eng.Frames(1);
  for (const std::string& s : Journal()) EXPECT_NE(s, "old.Update");
  Journal().clear();
  eng.Frames(1);
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "new.Update"), Journal().end());
  // Only the new recorder is left: the resetter and the three old recorders are gone from the
  // list, not just skipped.
  EXPECT_EQ(eng->UpdateListSize(Phase::Update), 1u);
}

// ---- child queries ----

TEST_F(Bookkeeping, ChildQueriesWalkDepthFirstAndSkipInactiveUnlessAsked) {
  auto* root = GameObject::Create("root");
  auto* a = GameObject::Create("a", root->transform());
  auto* a1 = GameObject::Create("a1", a->transform());
  auto* b = GameObject::Create("b", root->transform());
  // The counters are added in the order a1, b, root, which differs from the expected result, so
  // the order must come from the hierarchy and not from creation.
  Counter* ca1 = a1->AddComponent<Counter>();
  Counter* cb = b->AddComponent<Counter>();
  Counter* croot = root->AddComponent<Counter>();
  EXPECT_EQ(root->GetComponentsInChildren<Counter>(), (std::vector<Counter*>{croot, ca1, cb}));
  // The predicate turns down the root's own counter, which forces the search on into the children.
  EXPECT_EQ(root->FindComponentInChildren<Counter>([&](const Counter& c) { return &c != croot; }),
            ca1);
  // a1 keeps its own active flag but drops out with its parent, so the whole branch is skipped.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentsInChildren<Counter>(), (std::vector<Counter*>{croot, cb}));
  EXPECT_EQ(root->GetComponentsInChildren<Counter>(true), (std::vector<Counter*>{croot, ca1, cb}));
  EXPECT_EQ(root->FindComponentInChildren<Counter>([&](const Counter& c) { return &c != croot; }),
            cb);
  // The rule holds for the object the query starts from too: nothing under an inactive start is
  // found unless inactive ones are asked for.
  EXPECT_EQ(a->GetComponentInChildren<Counter>(), nullptr);
  EXPECT_EQ(a->GetComponentInChildren<Counter>(true), ca1);
}

}  // namespace

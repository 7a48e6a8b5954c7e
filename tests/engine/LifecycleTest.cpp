/*
 * Checks when components get their callbacks, from creation and activation through starting, frame
 * updates and physics steps to destruction and quitting. Recorder components write "name.Callback"
 * lines to a shared journal as the engine calls them. A test acts on objects, runs frames of a
 * chosen length, and takes the journal to compare the exact order of the lines. Taking also
 * empties it, so each comparison covers only what happened since the last one, and a forgotten
 * take changes the next result. Failures inside callbacks are read from the engine's log instead.
 */
#include <gtest/gtest.h>

#include "tests/engine/Probes.h"
#include "tests/support/TestEngine.h"

using namespace engine;
using probes::Journal;
using probes::Recorder;

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    probes::RegisterProbes();
    Journal().clear();
  }
  testing_support::TestEngine eng;
  // The journal is copied before it is cleared, because Journal() gives access to the shared list
  // itself. Tests also call this just to drop the lines of their setup.
  std::vector<std::string> Take() {
    auto j = Journal();
    Journal().clear();
    return j;
  }
};

using V = std::vector<std::string>;

TEST_F(Lifecycle, CreateAndEnableAtOnceThenStartBeforeTheFirstUpdateOfTheNextFrame) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
  eng.Frames(1);
  // One frame: a physics step is due only after 0.02 s, so none in the first 1/60 s.
  EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"}));
  eng.Frames(1);
  // Two frames make 2/60 s, about 0.033 s, which holds one step of 0.02 s. The step comes before
  // the update, and Start is not repeated.
  EXPECT_EQ(Take(), (V{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(Lifecycle, InactiveObjectGetsNoCallbackUntilActivated) {
  auto* parent = GameObject::Create("p");
  parent->SetActive(false);
  auto* child = GameObject::Create("c", parent->transform());
  child->AddComponent<Recorder>();
  eng.Frames(2);
  EXPECT_TRUE(Take().empty());
  // The object's own flag stays true. Only the parent holds it back, which is why activating the
  // parent alone is enough to wake it.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());

  parent->SetActive(true);
  EXPECT_EQ(Take(), (V{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(Take(), (V{"c.OnDisable"}));
  parent->SetActive(true);
  // Create and start happen once only.
  EXPECT_EQ(Take(), (V{"c.OnEnable"}));
  eng.Frames(1);
  // Only the first line is compared, so the test does not depend on how many physics steps this
  // frame runs.
  EXPECT_EQ(Take().front(), "c.Start");
}

// The parent flag is set on the middle object and the child flag on the leaf. The expected value
// is true only when both are.
struct ActiveCase {
  bool parent, child;
  bool childActiveInScene;
};
// Lifecycle already derives from ::testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class ActiveInScene : public Lifecycle, public ::testing::WithParamInterface<ActiveCase> {};
TEST_P(ActiveInScene, IsActiveWhenItAndAllAncestorsAre) {
  auto c = GetParam();
  auto* root = GameObject::Create("root");
  auto* mid = GameObject::Create("mid", root->transform());
  auto* leaf = GameObject::Create("leaf", mid->transform());
  mid->SetActive(c.parent);
  leaf->SetActive(c.child);
  EXPECT_EQ(leaf->activeInHierarchy(), c.childActiveInScene);
  EXPECT_EQ(leaf->activeSelf(), c.child);
  // Switching the root off and on must not overwrite the flags below it: with {true, false} the
  // leaf is still inactive afterwards.
  root->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  root->SetActive(true);
  EXPECT_EQ(leaf->activeInHierarchy(), c.childActiveInScene);
}
INSTANTIATE_TEST_SUITE_P(Table, ActiveInScene,
                         ::testing::Values(ActiveCase{true, true, true},
                                           ActiveCase{true, false, false},
                                           ActiveCase{false, true, false},
                                           ActiveCase{false, false, false}));

TEST_F(Lifecycle, DisabledComponentSkipsFrameCallbacksButKeepsItsObject) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  eng.Frames(1);
  Take();
  r->SetEnabled(false);
  EXPECT_EQ(Take(), (V{"a.OnDisable"}));
  eng.Frames(3);
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  EXPECT_EQ(Take(), (V{"a.OnEnable"}));
}

TEST_F(Lifecycle, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  r->SetEnabled(false);
  eng.Frames(2);
  // Drops the lines from creation and disabling, so the list below begins with the second
  // enabling. Start was held back through both frames.
  Take();
  r->SetEnabled(true);
  eng.Frames(1);  // this frame's 1/60 s completes a physics step
  EXPECT_EQ(Take(),
            (V{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"}));
}

// Start comes before a component's first physics step and its first update, in
// the first frame (or physics step) that follows its enabling, wherever in the
// frame it was enabled. Frames of 0.04 s run two physics steps each.
struct StartCase {
  const char* name;
  const char* when;  // where "b" is created: "now" (between frames), "step1", "step2", "update"
  // What the journal holds after each of the two 0.04 s frames. The first list includes the
  // creation callbacks, since "b" is created after the setup lines are dropped.
  V frame1, frame2;
};
// gtest finds this by argument lookup and prints the case's name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartOrder : public Lifecycle, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartOrder, StartPrecedesTheFirstPhysicsStepAndTheFirstUpdate) {
  struct Spawner : Component {
    std::string when;
    int steps = 0, updates = 0;
    bool spawned = false;
    void Spawn() {
      if (spawned) return;
      spawned = true;
      GameObject::Create("b")->AddComponent<Recorder>();
    }
    void FixedUpdate() override {
      // The count goes up in every step whatever the case is, so "step2" matches in the second
      // step of the first 0.04 s frame.
      if (when == "step" + std::to_string(++steps)) Spawn();
    }
    void Update() override {
      if (when == "update" && ++updates == 2) Spawn();  // the first is in the start frame
    }
  };
  const StartCase& c = GetParam();
  auto* spawner = GameObject::Create("spawner")->AddComponent<Spawner>();
  spawner->when = c.when;
  // Without this frame the spawner's own start would fall into the measured ones. With a length of
  // zero it leaves the step count at 0 and no time over, so the next frame runs exactly two steps.
  eng.Frames(1, 0.0);  // the spawner starts; no time, no step
  Take();
  if (spawner->when == "now") spawner->Spawn();
  eng.Frames(1, 0.04);
  EXPECT_EQ(Take(), c.frame1);
  eng.Frames(1, 0.04);
  EXPECT_EQ(Take(), c.frame2);
}

// The number of FixedUpdate lines in the first frame follows from the moment of creation: two when
// made between frames, one when made in step 1, none when made in step 2. An object made during
// the update pass gets no Start, Update or LateUpdate until the next frame.
INSTANTIATE_TEST_SUITE_P(
    Table, StartOrder,
    ::testing::Values(
        StartCase{"BetweenFrames",
                  "now",
                  {"b.Awake", "b.OnEnable", "b.Start", "b.FixedUpdate", "b.FixedUpdate", "b.Update",
                   "b.LateUpdate", "b.OnGUI"},
                  {"b.FixedUpdate", "b.FixedUpdate", "b.Update", "b.LateUpdate", "b.OnGUI"}},
        StartCase{"InTheFirstStep",
                  "step1",
                  {"b.Awake", "b.OnEnable", "b.Start", "b.FixedUpdate", "b.Update", "b.LateUpdate",
                   "b.OnGUI"},
                  {"b.FixedUpdate", "b.FixedUpdate", "b.Update", "b.LateUpdate", "b.OnGUI"}},
        StartCase{"InTheLastStep",
                  "step2",
                  {"b.Awake", "b.OnEnable", "b.Start", "b.Update", "b.LateUpdate", "b.OnGUI"},
                  {"b.FixedUpdate", "b.FixedUpdate", "b.Update", "b.LateUpdate", "b.OnGUI"}},
        StartCase{"InAnUpdate",
                  "update",
                  {"b.Awake", "b.OnEnable"},
                  {"b.Start", "b.FixedUpdate", "b.FixedUpdate", "b.Update", "b.LateUpdate",
                   "b.OnGUI"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  Ref<GameObject> ref(go);
  eng.Frames(1);
  Take();
  struct Killer : Component {
    Ref<GameObject> victim;
    bool sawAliveAfterDestroy = false;
    void Update() override {
      if (victim) {
        // Destroy only schedules the removal, so the reference still tests true on the next line.
        // It turns false once the frame has ended.
        engine::Destroy(victim.get());
        sawAliveAfterDestroy = static_cast<bool>(victim);
      }
    }
  };
  auto* k = GameObject::Create("k")->AddComponent<Killer>();
  k->victim = ref;
  eng.Frames(1);
  EXPECT_TRUE(k->sawAliveAfterDestroy);
  EXPECT_FALSE(ref);
  auto j = Take();
  ASSERT_GE(j.size(), 2u);
  // The two lines must be the very last of the frame, after its update and GUI callbacks. The
  // killer writes nothing to the journal that could come between.
  EXPECT_EQ(j[j.size() - 2], "a.OnDisable");
  EXPECT_EQ(j.back(), "a.OnDestroy");
}

TEST_F(Lifecycle, DestroyWithDelayCountsScaledSeconds) {
  auto* go = GameObject::Create("a");
  Ref<GameObject> ref(go);
  engine::Destroy(go, 0.5f);
  // 20 frames of 0.02 s make 0.4 s, short of the 0.5 s delay. The 100 frames at time scale 0 add
  // nothing, and the last 6 add 0.12 s, which brings the total to 0.52 s.
  eng.Frames(20, 0.02);  // 0.4 s
  EXPECT_TRUE(ref);
  Time::SetTimeScale(0);
  eng.Frames(100, 0.02);
  EXPECT_TRUE(ref) << "held while the time scale is 0";
  Time::SetTimeScale(1);
  eng.Frames(6, 0.02);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyNowRunsCallbacksAtOnceAndTakesChildren) {
  auto* p = GameObject::Create("p");
  p->AddComponent<Recorder>();
  auto* c = GameObject::Create("c", p->transform());
  c->AddComponent<Recorder>();
  Ref<GameObject> child(c);
  Take();
  DestroyImmediate(p);
  // The whole tree is disabled before anything in it is destroyed, with the parent ahead of the
  // child in both rounds. No frame has to run for this.
  EXPECT_EQ(Take(), (V{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  EXPECT_FALSE(child);
  EXPECT_EQ(GameObject::Find("c"), nullptr);
  EXPECT_TRUE(eng->activeScene().objects().empty());
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  Take();
  engine::Destroy(r);
  // The component goes at the end of a frame, so one must run before the reference reads as gone.
  eng.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(GameObject::Find("a"), nullptr);
}

TEST_F(Lifecycle, MissingReferenceIsOneErrorLineAndTheFrameGoesOn) {
  auto* target = GameObject::Create("target");
  auto* h = GameObject::Create("holder")->AddComponent<probes::Holder>();
  h->target = Ref<GameObject>(target);
  h->touchTargetInUpdate = true;
  // Created after the holder, so its three updates show that the pass goes on past the component
  // that failed.
  auto* after = GameObject::Create("after")->AddComponent<probes::Counter>();
  DestroyImmediate(target);
  eng.Frames(3);
  auto errors = eng.log().Errors();
  ASSERT_EQ(errors.size(), 3u);  // one per frame
  EXPECT_NE(errors[0].find("holder: Holder.Update failed: missing reference"), std::string::npos)
      << errors[0];
  EXPECT_EQ(after->updates, 3) << "other components still update";
}

// A reference that was never assigned gets a different message from one whose object was
// destroyed, so the log tells the two mistakes apart.
TEST_F(Lifecycle, UnsetReferenceSaysNotSet) {
  auto* h = GameObject::Create("holder")->AddComponent<probes::Holder>();
  h->touchTargetInUpdate = true;
  eng.Frames(1);
  ASSERT_EQ(eng.log().Errors().size(), 1u);
  EXPECT_NE(eng.log().Errors()[0].find("not set"), std::string::npos);
}

TEST_F(Lifecycle, ErrorInAwakeDoesNotStopTheOtherComponents) {
  struct Bad : Component {
    void Awake() override { throw std::runtime_error("boom"); }
  };
  auto* go = GameObject::Create("x");
  // AddComponent returns normally although Awake throws: the exception ends up as one log line,
  // and the recorder added next still gets both of its callbacks.
  go->AddComponent<Bad>();
  go->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (V{"x.Awake", "x.OnEnable"}));
  ASSERT_EQ(eng.log().Errors().size(), 1u);
  EXPECT_NE(eng.log().Errors()[0].find("Awake failed: boom"), std::string::npos);
}

TEST_F(Lifecycle, QuitCallsEveryComponentAndSavesTheStore) {
  GameObject::Create("a")->AddComponent<Recorder>();
  auto* off = GameObject::Create("b");
  off->AddComponent<Recorder>();
  // The recorder woke up while its object was active. Being inactive now does not keep it from
  // hearing about the quit.
  off->SetActive(false);
  PlayerPrefs::SetInt("k", 7);
  Take();
  std::vector<std::string> kinds;
  // Set after the setup, so it collects only what the shutdown traces: the store first, then the
  // quit.
  eng->SetTraceSink([&](const nlohmann::ordered_json& j) { kinds.push_back(j["kind"]); });
  eng->Shutdown();
  EXPECT_EQ(Take(), (V{"a.OnApplicationQuit", "b.OnApplicationQuit"}));
  EXPECT_EQ(kinds, (V{"store", "quit"}));
  EXPECT_TRUE(std::filesystem::exists(eng.dataDir() / "settings.ivs"));
}

}  // namespace

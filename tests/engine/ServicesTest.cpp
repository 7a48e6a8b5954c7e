/*
 * Checks three engine services through their public entry points: link opening, the input snapshot
 * and the type registry. The link and input tests each build their own TestEngine, push data in by
 * OpenURL or the input feed, and read the result back from the trace, the log or the Input
 * queries. The registry tests share one set of registrations, made by RegisterTyped on first use,
 * and reach fields and operations by name with JSON values or text arguments. Input fed between
 * frames becomes visible only once a frame has run, so those tests alternate feeding and stepping.
 */
#include <gtest/gtest.h>

#include "platform/EngineTypes.h"
#include "platform/Registry.h"
#include "tests/engine/Probes.h"
#include "tests/support/TestEngine.h"

using namespace engine;

namespace {

// One row of the link table: the address handed to OpenURL and whether it must be accepted.
struct LinkCase {
  const char* url;
  bool accepted;
};
class Links : public ::testing::TestWithParam<LinkCase> {};
// Runs one row with a trace sink attached. Refused links must leave a trace entry too, so exactly
// one entry is expected either way; a refusal also adds one error line, while an accepted link
// adds none.
TEST_P(Links, OnlyHttpAndHttpsAreOpened) {
  testing_support::TestEngine eng;
  std::vector<nlohmann::ordered_json> trace;
  eng->SetTraceSink([&](const nlohmann::ordered_json& j) { trace.push_back(j); });
  auto c = GetParam();
  EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0]["kind"], "link");
  // A refused link is traced as the log quotes it: escaped and cut short.
  EXPECT_EQ(trace[0]["url"], c.accepted ? std::string(c.url) : log::Quoted(c.url));
  EXPECT_EQ(trace[0]["opened"], c.accepted);
  EXPECT_EQ(eng.log().Errors().size(), c.accepted ? 0u : 1u);
}
INSTANTIATE_TEST_SUITE_P(
    Table, Links,
    ::testing::Values(LinkCase{"https://example.com/game", true}, LinkCase{"http://example.com", true},
                      LinkCase{"HTTPS://EXAMPLE.COM", true}, LinkCase{"javascript:alert(1)", false},
                      LinkCase{"file:///etc/passwd", false}, LinkCase{"intent://x#Intent;end", false},
                      LinkCase{"https://", false}, LinkCase{"https:///path", false},
                      LinkCase{"https://a.com/$(reboot)", true},  // no shell: harmless text
                      LinkCase{"https://a.com/ x", false}, LinkCase{"https://a.com/\nx", false},
                      LinkCase{"", false}, LinkCase{"market://details?id=x", false}));

// A single PressKey call yields a whole press: nothing in the current frame, down and held in the
// next, up in the one after, then quiet. No release call is needed.
TEST(InputSnapshot, KeyGoesDownNextFrameAndUpAfterIt) {
  testing_support::TestEngine eng;
  eng->inputFeed().PressKey(KeyCode::P);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::P));
  eng.Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::P));
  EXPECT_TRUE(Input::GetKey(KeyCode::P));
  eng.Frames(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::P));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::P));
  eng.Frames(1);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::P));
}

TEST(InputSnapshot, TouchesHoldTheirPhaseAndEndedOnesLeaveAfterOneFrame) {
  testing_support::TestEngine eng;
  auto& feed = eng->inputFeed();
  feed.SetTouch(1, TouchPhase::Began, {100, 50});
  // Two frames pass without a new SetTouch, and the phase must still read Began: the engine does
  // not move it on by itself.
  eng.Frames(2);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  feed.SetTouch(1, TouchPhase::Moved, {110, 60});
  eng.Frames(1);
  // The delta is the step between the two fed positions: {110, 60} minus {100, 50} gives {10, 10}.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, 10}));
  feed.SetTouch(1, TouchPhase::Ended, {110, 60});
  // An ended touch stays listed for this one frame so that game code can see the Ended phase; the
  // following frame drops it.
  eng.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  eng.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputSnapshot, MouseClickAndNamedAxes) {
  testing_support::TestEngine eng;
  auto& feed = eng->inputFeed();
  feed.ClickMouse(0, {30, 40});
  eng.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), (Vector3{30, 40, 0}));
  eng.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  feed.SetAxis("Horizontal", 0.5f);
  // Unlike ClickMouse, SetButton holds the button until told otherwise, so GetButton stays true on
  // later frames while GetButtonDown is true for the first one only.
  feed.SetButton("Fire1", true);
  eng.Frames(1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  eng.Frames(1);
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  EXPECT_EQ(KeyFromName("LeftArrow"), KeyCode::LeftArrow);
  // An unknown key name maps to KeyCode::None and raises no exception here.
  EXPECT_EQ(KeyFromName("Nope"), KeyCode::None);
}

// ---- registry ----

enum class Mode { Story = 0, War = 1, Waves = 2 };
// A nested record with a text, an object reference and a list, used to test conversion of a vector
// of records.
struct Entry {
  std::string who;
  Ref<GameObject> at;
  std::vector<int> counts;
};
// Carries one member for each kind of field and operation argument the tests convert. The
// operations only store or add what they receive, so a test can read back the converted value.
struct Typed : Component {
  Mode mode = Mode::Story;
  std::vector<Entry> entries;
  int hits = 0;
  float last = 0;
  std::string said;
  bool flag = false;
  int codeOnly = 0;
  void Hit() { ++hits; }
  void HitBy(int n) { hits += n; }
  void Say(const std::string& s) { said = s; }
  void Aim(float f) { last = f; }
  void Flag(bool b) { flag = b; }
};
int g_static = 0;
std::string g_joined;
// Join2 and Join3 are registered under one name and told apart by argument count; the "|"
// separators show where each argument begins and ends.
void Join2(std::string a, std::string b) { g_joined = a + "|" + b; }
void Join3(std::string a, std::string b, int c) { g_joined = a + "|" + b + "|" + std::to_string(c); }

void RegisterTyped() {
  auto& r = Registry::Get();
  // The registry keeps its entries from one test to the next, so whichever registry test runs
  // first registers and later calls return here.
  if (r.Has("Typed")) return;
  r.Enum<Mode>("Mode", {{"Story", Mode::Story}, {"War", Mode::War}, {"Waves", Mode::Waves}});
  r.Record<Entry>("Entry", [](TypeBuilder<Entry>& t) {
    t.Field("who", &Entry::who).Field("at", &Entry::at).Field("counts", &Entry::counts);
  });
  r.Component<Typed>("Typed", [](TypeBuilder<Typed>& t) {
    t.Field("mode", &Typed::mode)
        .Field("entries", &Typed::entries)
        .Field("codeOnly", &Typed::codeOnly, kCodeSet)
        .Op("Hit", &Typed::Hit)
        .Op("HitBy", &Typed::HitBy)
        .Op("Say", &Typed::Say)
        .Op("Aim", &Typed::Aim)
        .Op("Flag", &Typed::Flag);
  });
  r.StaticField("Test.value", &g_static);
  r.StaticOp("Test.join", &Join2);
  r.StaticOp("Test.join", &Join3);
}

TEST(Registry, FieldsEnumsAndRecordsConvertFromAndToJson) {
  testing_support::TestEngine eng;
  RegisterTyped();
  auto* t = GameObject::Create("t")->AddComponent<Typed>();
  const FieldInfo* mode = FindField(*t, "mode");
  ASSERT_NE(mode, nullptr);
  // Enum fields travel as their registered names in both directions. An unregistered name
  // ("Chaos") or a value of the wrong JSON type (true) throws FieldError.
  mode->set(static_cast<Component*>(t), "Waves", nullptr);
  EXPECT_EQ(t->mode, Mode::Waves);
  EXPECT_EQ(mode->get(static_cast<Component*>(t)), "Waves");
  EXPECT_THROW(mode->set(static_cast<Component*>(t), "Chaos", nullptr), FieldError);
  EXPECT_THROW(mode->set(static_cast<Component*>(t), true, nullptr), FieldError);

  const FieldInfo* entries = FindField(*t, "entries");
  // Keys may be left out of a record: neither element gives "at", and the second has no "counts"
  // either.
  entries->set(static_cast<Component*>(t),
               nlohmann::json::parse(R"([{"who": "a", "counts": [1, 2]}, {"who": "b"}])"), nullptr);
  ASSERT_EQ(t->entries.size(), 2u);
  EXPECT_EQ(t->entries[0].counts, (std::vector<int>{1, 2}));
  EXPECT_EQ(t->entries[1].who, "b");
  try {
    // The error text must lead to the bad value, naming the list index first and then the field,
    // as in "[0]: who: expected a string". FAIL catches the case where nothing is thrown.
    entries->set(static_cast<Component*>(t), nlohmann::json::parse(R"([{"who": 3}])"), nullptr);
    FAIL();
  } catch (const FieldError& e) {
    EXPECT_NE(std::string(e.what()).find("[0]: who: expected a string"), std::string::npos)
        << e.what();
  }
  // Registering the field with kCodeSet is what makes sceneSettable false.
  EXPECT_FALSE(FindField(*t, "codeOnly")->sceneSettable);
}

TEST(Registry, OperationsByNameWithTextArguments) {
  testing_support::TestEngine eng;
  RegisterTyped();
  auto* t = GameObject::Create("t")->AddComponent<Typed>();
  std::string five = "5", word = "hello world", half = "0.5", yes = "true", bad = "x";
  // Each operation turns its text argument into the parameter type of the bound method. Hit adds 1
  // and HitBy adds 5, which makes the 6 expected below.
  EXPECT_TRUE(CallOperation(*t, "Hit"));
  EXPECT_TRUE(CallOperation(*t, "HitBy", &five));
  EXPECT_TRUE(CallOperation(*t, "Say", &word));
  EXPECT_TRUE(CallOperation(*t, "Aim", &half));
  EXPECT_TRUE(CallOperation(*t, "Flag", &yes));
  EXPECT_EQ(t->hits, 6);
  EXPECT_EQ(t->said, "hello world");
  EXPECT_EQ(t->last, 0.5f);
  EXPECT_TRUE(t->flag);
  EXPECT_TRUE(eng.log().Errors().empty());
  // An argument that does not convert and an unknown name both return false and log one error line
  // each, hence two lines in total.
  EXPECT_FALSE(CallOperation(*t, "HitBy", &bad));
  EXPECT_FALSE(CallOperation(*t, "Missing"));
  EXPECT_EQ(eng.log().Errors().size(), 2u);
}

TEST(Registry, StaticFieldsAndOverloadedStaticOperations) {
  RegisterTyped();
  auto& r = Registry::Get();
  r.FindStatic("Test.value")->set(12);
  EXPECT_EQ(g_static, 12);
  EXPECT_EQ(r.FindStatic("Test.value")->get(), 12);
  const StaticOpInfo* op = r.FindStaticOp("Test.join");
  ASSERT_NE(op, nullptr);
  // Overloads are picked by argument count through byArity. The text is passed on untouched, so
  // the trailing space in "Play " survives, and "7" reaches Join3 as an int.
  op->byArity.at(2)({"Play ", "MainMenu"});
  EXPECT_EQ(g_joined, "Play |MainMenu");
  op->byArity.at(3)({"a", "b", "7"});
  EXPECT_EQ(g_joined, "a|b|7");
}

}  // namespace

// Which element a pointer press lands on, and when a press becomes a click.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

using engine::GameObject;
using engine::TouchPhase;
using engine::Vector2;
using testing_support::TestEngine;

namespace {

// Two canvases: "Back" (sorting 0) with buttons A and B (B later, overlapping A),
// and "Front" (sorting 1, earlier in the hierarchy) with C overlapping B.
class Clicks : public ::testing::Test {
 public:
  void SetUp() override {
    // Front is created first yet sorts higher, so hierarchy order and sorting order disagree and a
    // test can tell which one decides.
    front = ui_test::MakeCanvas("Front", 1);
    back = ui_test::MakeCanvas("Back", 0);
    // Rectangles are x, y, width, height. A spans x 100 to 300 and y 100 to 200, B x 150 to 350
    // and y 120 to 220, C x 280 to 380 and y 180 to 280. The points below are chosen from these
    // numbers.
    a = MakeButton("A", back, {100, 100, 200, 100});
    b = MakeButton("B", back, {150, 120, 200, 100});
    c = MakeButton("C", front, {280, 180, 100, 100});
  }
  GameObject* MakeButton(const std::string& name, GameObject* parent, engine::Rect r) {
    GameObject* go = ui_test::MakeBox(name, parent, r);
    go->AddComponent<engine::Image>();
    // The name is captured by value, since the parameter is gone by the time the listener runs.
    go->AddComponent<engine::Button>()->AddListener([this, name] { clicked.push_back(name); });
    return go;
  }
  void Tap(Vector2 p) {
    te->inputFeed().ClickMouse(0, p);
    // One frame for the press and one for the release.
    te.Frames(2);
  }
  // Gives each touch phase a frame of its own, so the engine meets began, moved and ended one
  // after another. With `from` equal to `to` it is a plain tap.
  void TouchPath(Vector2 from, Vector2 to) {
    te->inputFeed().SetTouch(0, TouchPhase::Began, from);
    te.Frames(1);
    te->inputFeed().SetTouch(0, TouchPhase::Moved, to);
    te.Frames(1);
    te->inputFeed().SetTouch(0, TouchPhase::Ended, to);
    te.Frames(1);
  }
  TestEngine te;
  GameObject *front, *back, *a, *b, *c;
  // Button names in the order their listeners ran; a button clicked twice appears twice.
  std::vector<std::string> clicked;
};

// (170, 130) lies in A and B but left of C, which starts at x 280. (120, 110) is left of B's edge
// at 150. (330, 150) is right of A's edge at 300 and outside C, which starts at y 180.
const Vector2 kAandB{170, 130};
const Vector2 kAonly{120, 110};
const Vector2 kBandC{300, 190};
const Vector2 kBonly{330, 150};

struct HitCase {
  const char* name;
  // Alters the scene before the click; nullptr leaves it as SetUp built it.
  std::function<void(Clicks&)> change;
  Vector2 at;
  const char* expected;  // "" for no click
};
// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

// The first three rows fix the normal outcome, and most others change one thing at the same
// points. Where B is on top of A, "" means B stopped the pointer without being clicked, while "A"
// means the pointer went through B. That is the difference between not being interactable and not
// taking raycasts.
const HitCase kHits[] = {
    {"LaterSiblingOnTop", nullptr, kAandB, "B"},
    {"OnlyOneUnderThePoint", nullptr, kAonly, "A"},
    {"SortingOrderBeatsHierarchyOrder", nullptr, kBandC, "C"},
    {"LowerSortingOrderGoesBehind",
     [](Clicks& t) { t.front->GetComponent<engine::Canvas>()->sortingOrder = -1; }, kBandC, "B"},
    {"InactiveElementIsSkipped", [](Clicks& t) { t.b->SetActive(false); }, kAandB, "A"},
    {"DisabledCanvasIsSkipped",
     [](Clicks& t) { t.front->GetComponent<engine::Canvas>()->SetEnabled(false); }, kBandC, "B"},
    {"NonInteractableTopButtonSwallowsTheClick",
     [](Clicks& t) { t.b->GetComponent<engine::Button>()->interactable = false; }, kAandB, ""},
    {"GroupNotInteractableSwallowsTheClick",
     [](Clicks& t) { t.b->AddComponent<engine::CanvasGroup>()->interactable = false; }, kAandB, ""},
    {"GroupNotBlockingLetsThePointerThrough",
     [](Clicks& t) { t.b->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false; }, kAandB,
     "A"},
    {"ParentGroupCountsForChildren",
     [](Clicks& t) { t.back->AddComponent<engine::CanvasGroup>()->interactable = false; }, kAonly,
     ""},
    {"ImageNotARaycastTargetLetsThePointerThrough",
     [](Clicks& t) { t.b->GetComponent<engine::Image>()->raycastTarget = false; }, kAandB, "A"},
    {"LabelInsideAButtonPassesTheClickUp",
     [](Clicks& t) {
       // The box is placed relative to B and covers all of its 200 by 100, so the label is hit
       // first. It has no button of its own, and the click has to climb to its parent.
       GameObject* label = ui_test::MakeBox("Label", t.b, {0, 0, 200, 100});
       label->AddComponent<engine::Text>()->text = "Go";
     },
     kAandB, "B"},
    {"NothingUnderThePoint", nullptr, {900, 600}, ""},
};

class ClickTable : public Clicks, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ClickTable, TopmostInteractableElementGetsTheClick) {
  const HitCase& hc = GetParam();
  // A std::function made from nullptr is empty, and calling it would throw.
  if (hc.change) hc.change(*this);
  Tap(hc.at);
  std::vector<std::string> want;
  // An empty expected string leaves `want` empty, which means no button may be clicked.
  if (*hc.expected) want.push_back(hc.expected);
  EXPECT_EQ(clicked, want);
  // A touch tap resolves the same way.
  clicked.clear();
  // The change made above is still in force, so mouse and touch are compared on the same scene.
  TouchPath(hc.at, hc.at);
  EXPECT_EQ(clicked, want);
}

// The case name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, ClickTable, ::testing::ValuesIn(kHits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clicks, FindTopmostAtNamesTheElement) {
  // The result is the object itself, and null where no element lies under the point.
  EXPECT_EQ(engine::ui::FindTopmostAt(kAandB), b);
  EXPECT_EQ(engine::ui::FindTopmostAt(kBandC), c);
  EXPECT_EQ(engine::ui::FindTopmostAt({900, 600}), nullptr);
}

TEST_F(Clicks, PressAndReleaseMustLandOnTheSameButton) {
  TouchPath(kAonly, kBonly);  // down on A, up on B
  EXPECT_TRUE(clicked.empty());
  // Down on A, out over B and back onto A before lifting: a click on A.
  te->inputFeed().SetTouch(0, TouchPhase::Began, kAonly);
  te.Frames(1);
  te->inputFeed().SetTouch(0, TouchPhase::Moved, kBonly);
  te.Frames(1);
  // Only the places of press and release decide; the frame spent over B in between does not cancel
  // the click.
  te->inputFeed().SetTouch(0, TouchPhase::Ended, kAonly);
  te.Frames(1);
  EXPECT_EQ(clicked, std::vector<std::string>{"A"});
  // A canceled touch never clicks.
  clicked.clear();
  te->inputFeed().SetTouch(0, TouchPhase::Began, kAonly);
  te.Frames(1);
  te->inputFeed().SetTouch(0, TouchPhase::Canceled, kAonly);
  te.Frames(1);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(Clicks, ClickRunsInTheReleaseFrameOnly) {
  te->inputFeed().ClickMouse(0, kAonly);
  te.Frames(1);  // down
  EXPECT_TRUE(clicked.empty());
  te.Frames(1);  // up
  EXPECT_EQ(clicked, std::vector<std::string>{"A"});
  // Further frames without input must not repeat the click.
  te.Frames(3);
  EXPECT_EQ(clicked.size(), 1u);
}

struct PressCase {
  const char* name;
  // Prepares the scene and also returns the object to press, which may be null.
  std::function<GameObject*(Clicks&)> pick;
  bool expected;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

// PressButton needs no pointer, so these cases cover what it must check by itself: the button, its
// groups, whether it is active and enabled, and whether there is a button or an object at all.
const PressCase kPresses[] = {
    {"InteractableButton", [](Clicks& t) { return t.a; }, true},
    {"NotInteractable",
     [](Clicks& t) {
       t.a->GetComponent<engine::Button>()->interactable = false;
       return t.a;
     },
     false},
    {"InsideNonInteractableGroup",
     [](Clicks& t) {
       // The group sits on the canvas, not on A, so the state has to be looked up through the
       // parents.
       t.back->AddComponent<engine::CanvasGroup>()->interactable = false;
       return t.a;
     },
     false},
    {"InactiveObject",
     [](Clicks& t) {
       t.a->SetActive(false);
       return t.a;
     },
     false},
    {"DisabledButton",
     [](Clicks& t) {
       t.a->GetComponent<engine::Button>()->SetEnabled(false);
       return t.a;
     },
     false},
    {"NoButton", [](Clicks& t) { return t.back; }, false},
    {"Nothing", [](Clicks&) { return static_cast<GameObject*>(nullptr); }, false},
};

class PressTable : public Clicks, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressTable, PressButton) {
  const PressCase& pc = GetParam();
  GameObject* go = pc.pick(*this);
  EXPECT_EQ(engine::ui::PressButton(go), pc.expected);
  // No frame runs between the press and this check, so the listener has to run inside PressButton.
  // A refused press must leave no click behind.
  EXPECT_EQ(clicked.size(), pc.expected ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, PressTable, ::testing::ValuesIn(kPresses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clicks, PressButtonNamedTriesEveryObjectOfThatName) {
  // Two objects named "Twin": the first has no button, the second has.
  ui_test::MakeBox("Twin", back, {0, 0, 10, 10});
  // Made second under the same name, so a search that gave up at the first "Twin" would find no
  // button.
  MakeButton("Twin", back, {0, 0, 10, 10});
  EXPECT_TRUE(engine::ui::PressButtonNamed(*te, "Twin"));
  EXPECT_EQ(clicked, std::vector<std::string>{"Twin"});
  EXPECT_FALSE(engine::ui::PressButtonNamed(*te, "Nobody"));
}

TEST_F(Clicks, DrawListFollowsDrawOrderWithGroupAlpha) {
  auto* group = back->AddComponent<engine::CanvasGroup>();
  // The group is on Back, so it fades A and B but not C, which hangs under Front.
  group->alpha = 0.5f;
  b->GetComponent<engine::Image>()->color = {1, 0, 0, 0.8f};
  GameObject* label = ui_test::MakeBox("Label", c, {0, 0, 100, 20});
  auto* text = label->AddComponent<engine::Text>();
  text->text = "Fire";
  text->fontSize = 24;
  text->alignment = engine::TextAnchor::MiddleCenter;
  std::vector<engine::UiDrawItem> items = engine::ui::CollectUiDrawList(*te);
  std::vector<std::string> order;
  for (auto& i : items) order.push_back(i.object);
  // Back sorts at 0 and is drawn before Front at 1, although Front was created first; Label
  // follows its parent C. The indexes below rest on this order: 1 is B, 2 is C, 3 is Label.
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "Label"}));
  // B's own alpha times the group's: 0.8 * 0.5 = 0.4.
  EXPECT_NEAR(items[1].color.a, 0.4f, 1e-6);
  EXPECT_EQ(items[1].rect, engine::Rect(150, 120, 200, 100));
  EXPECT_EQ(items[2].sortingOrder, 1);
  EXPECT_EQ(items[3].kind, engine::UiDrawItem::Kind::Text);
  EXPECT_EQ(items[3].text, "Fire");
  EXPECT_EQ(items[3].fontSize, 24);
  EXPECT_EQ(items[3].alignment, engine::TextAnchor::MiddleCenter);
  // Draw items hold screen positions: Label's local (0, 0) inside C becomes C's corner at (280,
  // 180).
  EXPECT_EQ(items[3].rect, engine::Rect(280, 180, 100, 20));
}

}  // namespace

// The layout places only what changed: after every kind of change the rectangles,
// positions, draw list and hits are the ones a layout from scratch gives, and a
// frame in which nothing changed places nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiModule.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using testing_support::TestEngine;
using ui_test::RectSetup;

namespace {

// Every value a reader can see, as text exact to the last bit of each float: the
// placement of each object, its rectangle on the screen, what is drawn and where
// clicks land.
std::vector<std::string> Snapshot(engine::Engine& e, int hitColumns = 16, int hitRows = 8) {
  std::vector<std::string> out;
  char buf[320];
  for (GameObject* go : e.activeScene().AllObjectsInOrder()) {
    const engine::Transform* t = go->transform();
    const engine::Vector3 lp = t->localPosition();
    const engine::ui::ScreenGeometry g = engine::ui::GeometryOf(t);
    std::snprintf(buf, sizeof buf, "%s pos %a %a rect %a %a %a %a corner %a %a %a %a",
                  go->name().c_str(), lp.x, lp.y, g.rect.x, g.rect.y, g.rect.width, g.rect.height,
                  g.corners[0].x, g.corners[0].y, g.corners[2].x, g.corners[2].y);
    out.emplace_back(buf);
    if (auto* rt = go->GetComponent<RectTransform>()) {
      const Vector2 a = rt->anchoredPosition();
      std::snprintf(buf, sizeof buf, "%s size %a %a anchored %a %a", go->name().c_str(),
                    rt->sizeDelta.x, rt->sizeDelta.y, a.x, a.y);
      out.emplace_back(buf);
    }
  }
  for (const engine::UiDrawItem& item : engine::ui::CollectUiDrawList(e)) {
    std::snprintf(buf, sizeof buf, "draw %s %a %a %a %a", item.object.c_str(), item.rect.x,
                  item.rect.y, item.rect.width, item.rect.height);
    out.emplace_back(buf);
  }
  const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
  for (int i = 0; i <= hitColumns; ++i)
    for (int j = 0; j <= hitRows; ++j) {
      GameObject* hit = engine::ui::FindTopmostAt(e, {w * i / hitColumns, h * j / hitRows});
      out.push_back("hit " + std::to_string(i) + "," + std::to_string(j) + " " +
                    (hit ? hit->name() : std::string("-")));
    }
  return out;
}

// What the walks hand down is what each element's own chain up to the canvas gives.
void ExpectElementRectsFromTheirChains(engine::Engine& e) {
  for (const engine::ui::UiElement& el : engine::ui::CollectElements(e))
    EXPECT_EQ(el.local, engine::ui::LocalRect(el.object->transform())) << el.object->name();
}

// Canvas
//   Panel (stretched, inset)         Image
//     Header (along the top)          Image
//       Title                          Text
//     Body (from the top)              Text + ContentSizeFitter
//       Badge (at Body's bottom-right) Image
//     Plain (no RectTransform)
//       Inside                         Image
//   Side (right edge)                 Image
struct Tree {
  GameObject* canvas = nullptr;
  GameObject *panel = nullptr, *header = nullptr, *title = nullptr, *body = nullptr,
             *badge = nullptr, *plain = nullptr, *inside = nullptr, *side = nullptr;
  RectTransform* rt(GameObject* go) const { return go->GetComponent<RectTransform>(); }
};

GameObject* Element(const std::string& name, GameObject* parent, Vector2 aMin, Vector2 aMax,
                    Vector2 pivot, Vector2 pos, Vector2 size) {
  RectSetup s;
  s.anchorMin = aMin;
  s.anchorMax = aMax;
  s.pivot = pivot;
  s.pos = pos;
  s.size = size;
  GameObject* go = ui_test::MakeElement(name, parent, s);
  go->AddComponent<engine::Image>();
  return go;
}

Tree Build() {
  Tree t;
  t.canvas = ui_test::MakeCanvas("Canvas");
  t.panel = Element("Panel", t.canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, -5}, {-80, -60});
  t.header = Element("Header", t.panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 90});
  t.title = ui_test::MakeElement("Title", t.header, {});
  t.title->AddComponent<engine::Text>()->text = "Level one";
  t.body = ui_test::MakeElement("Body", t.panel, {});
  auto* body = t.rt(t.body);
  body->anchorMin = {0, 1};
  body->anchorMax = {1, 1};
  body->pivot = {0.5f, 1};
  body->sizeDelta = {-40, 0};
  body->SetAnchoredPosition({0, -100});
  auto* text = t.body->AddComponent<engine::Text>();
  text->text = "Two short lines\nof body text";
  text->fontSize = 20;
  t.body->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::FitMode::PreferredSize;
  t.badge = Element("Badge", t.body, {1, 0}, {1, 0}, {1, 0}, {-4, 4}, {32, 32});
  t.plain = engine::GameObject::Create("Plain", t.panel->transform());
  t.plain->transform()->SetLocalPosition({-200, -150, 0});
  t.inside = Element("Inside", t.plain, {0, 0}, {0, 0}, {0, 0}, {30, 20}, {60, 40});
  t.side = Element("Side", t.canvas, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {120, 300});
  return t;
}

// Adds an element from the scene's own Update, in the frame it is told.
class Grower : public engine::Component {
 public:
  GameObject* under = nullptr;
  int atFrame = -1;
  void Update() override {
    if (engine::Engine::Current().time().frameCount != atFrame || !under) return;
    Element("Added", under, {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-16, 24});
  }
};

struct ChangeCase {
  const char* name;
  std::function<void(Tree&, TestEngine&)> change;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

const ChangeCase kChanges[] = {
    {"AnchorOfAParent",
     [](Tree& t, TestEngine&) {
       t.rt(t.header)->anchorMin = {0.25f, 0.8f};
     }},
    {"AnchorOfALeaf",
     [](Tree& t, TestEngine&) {
       t.rt(t.side)->anchorMax = {1, 0.75f};
     }},
    {"PivotOfAParent",
     [](Tree& t, TestEngine&) {
       t.rt(t.body)->pivot = {0, 0.5f};
     }},
    {"SizeOfAParent",
     [](Tree& t, TestEngine&) {
       t.rt(t.panel)->sizeDelta = {-300, -20};
     }},
    {"AnchoredPosition",
     [](Tree& t, TestEngine&) {
       t.rt(t.header)->SetAnchoredPosition({15, -12});
     }},
    {"TransformMovedByCode",
     [](Tree& t, TestEngine&) {
       t.panel->transform()->SetPosition({700, 300, 0});
     }},
    {"ObjectWithoutRectMoved",
     [](Tree& t, TestEngine&) {
       t.plain->transform()->SetLocalPosition({40, 60, 0});
     }},
    {"TextUnderAFitter",
     [](Tree& t, TestEngine&) {
       t.body->GetComponent<engine::Text>()->text =
           "Many more lines of body text now,\nsome of them long enough to wrap at the width of "
           "the panel\nand\nmore\nstill";
     }},
    {"FitterSettings",
     [](Tree& t, TestEngine&) {
       t.body->GetComponent<engine::ContentSizeFitter>()->horizontalFit =
           engine::FitMode::PreferredSize;
     }},
    {"ParentDeactivatedChangedAndReactivated",
     [](Tree& t, TestEngine& te) {
       t.panel->SetActive(false);
       te.Frames(1);
       t.body->GetComponent<engine::Text>()->text = "One line";
       t.rt(t.badge)->sizeDelta = {50, 10};
       te.Frames(1);
       t.panel->SetActive(true);
     }},
    {"ScreenResize", [](Tree&, TestEngine& te) { te->SetScreenSize(2340, 1080); }},
    {"CanvasReference",
     [](Tree& t, TestEngine&) {
       t.canvas->GetComponent<engine::Canvas>()->referenceResolution = {800, 600};
     }},
    {"ReparentedKeepingWorldPlace",
     [](Tree& t, TestEngine&) { t.side->transform()->SetParent(t.header->transform()); }},
    {"ReparentedKeepingLocalValues",
     [](Tree& t, TestEngine&) { t.badge->transform()->SetParent(t.panel->transform(), false); }},
    {"ObjectAddedMidFrame",
     [](Tree& t, TestEngine& te) {
       auto* g = t.canvas->AddComponent<Grower>();
       g->under = t.body;
       g->atFrame = te->time().frameCount + 1;
     }},
};

class LayoutChange : public ::testing::TestWithParam<ChangeCase> {
 protected:
  TestEngine te;
};

TEST_P(LayoutChange, RectanglesAreThoseOfALayoutFromScratch) {
  Tree tree = Build();
  te.Frames(3);
  const std::vector<std::string> before = Snapshot(*te);
  GetParam().change(tree, te);
  te.Frames(1);
  const std::vector<std::string> after = Snapshot(*te);
  EXPECT_NE(after, before) << "the change shows";
  ExpectElementRectsFromTheirChains(*te);
  engine::ui::RelayoutAll(*te);
  EXPECT_EQ(Snapshot(*te), after);
  // And the frames after it keep it.
  te.Frames(2);
  EXPECT_EQ(Snapshot(*te), after);
}

INSTANTIATE_TEST_SUITE_P(Table, LayoutChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutChangeCount, ASteadyFramePlacesNothingAndAChangePlacesWhatItMoves) {
  TestEngine te;
  Tree tree = Build();
  te.Frames(2);
  uint64_t placed = RectTransform::PlacementCount();
  te.Frames(5);
  EXPECT_EQ(RectTransform::PlacementCount(), placed);
  // Reading positions, rectangles, the draw list and hits places nothing either.
  Snapshot(*te);
  EXPECT_EQ(RectTransform::PlacementCount(), placed);

  // A leaf's anchor: that leaf alone.
  tree.rt(tree.side)->anchorMin = {1, 0.4f};
  te.Frames(1);
  EXPECT_EQ(RectTransform::PlacementCount(), placed + 1);
  // A size does not move the element's own pivot: only the child standing in it.
  placed = RectTransform::PlacementCount();
  tree.rt(tree.header)->sizeDelta = {0, 120};
  te.Frames(1);
  EXPECT_EQ(RectTransform::PlacementCount(), placed + 1);  // Title
  // A screen of another shape: all seven elements.
  placed = RectTransform::PlacementCount();
  te->SetScreenSize(2340, 1080);
  te.Frames(1);
  EXPECT_EQ(RectTransform::PlacementCount(), placed + 7);
  placed = RectTransform::PlacementCount();
  te.Frames(3);
  EXPECT_EQ(RectTransform::PlacementCount(), placed);
}

// The game's own HUD through a level played by input: the layout leaves exactly
// what a layout from scratch does, and a second layout right after finds nothing
// to place.
TEST(LayoutChangeLevel, APlayedLevelMatchesALayoutFromScratch) {
  engine::EngineConfig config;
  config.screenWidth = 1600;
  config.screenHeight = 720;
  TestEngine te(config);
  ASSERT_TRUE(te->LoadBuildList());
  ironvale::ScenarioHooks hooks = ironvale::DefaultScenarioHooks();
  int frames = 0, checked = 0, differing = 0;
  uint64_t steadyPlaced = 0;
  hooks.frameDone = [&](engine::Engine& e) {
    if (++frames % 5 != 0) return true;  // every fifth frame keeps the debug build quick
    ++checked;
    const std::vector<std::string> now = Snapshot(e, 8, 4);
    const uint64_t placed = RectTransform::PlacementCount();
    engine::ui::LayoutAll(e);
    steadyPlaced += RectTransform::PlacementCount() - placed;
    engine::ui::RelayoutAll(e);
    if (Snapshot(e, 8, 4) != now) ++differing;
    return true;
  };
  ironvale::ScenarioRunner runner(*te, hooks);
  const ironvale::ScenarioOutcome out = runner.RunText(
      "pref set CurrentLevel int 1\nstatic set GlobalScripts.CurrLevelIndex 0\n"
      "start \"GamePlay 7\"\nframes 1\nseconds 1\npress PlayButton\nseconds 2\n"
      "click 800 360\nframes 10\nclick 800 360\nseconds 1\n",
      "level.scn");
  ASSERT_TRUE(out.passed()) << out.message;
  EXPECT_GT(checked, 40);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(steadyPlaced, 0u);
}

}  // namespace

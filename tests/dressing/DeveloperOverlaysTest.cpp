// The developer overlay switch and the dressing of the menu scenes: every scene
// listed has a prop that spins and a frame-time readout that stays off until the
// developer key, and once on it stays on from scene to scene.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dressing/DeveloperOverlays.h"
#include "dressing/fpsDisplay.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/gui/GuiModule.h"
#include "platform/ui/UiModule.h"
#include "tests/support/LogFaults.h"
#include "tests/support/TestEngine.h"

using engine::KeyCode;
using ironvale::DeveloperOverlays;
using testing_support::TestEngine;

namespace {

// Gives each test its own engine; the two parameterized suites below derive from it to share Press
// and ReadoutText.
class Overlays : public ::testing::Test {
 protected:
  // Each test's engine has a fresh data folder, so the stored setting starts off.
  void Press(KeyCode k) {
    te->inputFeed().PressKey(k);
    // ReadoutText looks at the last GUI pass, so frames must run after the press before a caller
    // can see its effect.
    te.Frames(2);
  }
  // The readout's label in the last GUI pass, empty when none was drawn.
  std::string ReadoutText() {
    // The readout is recognised by " ms (" in its label, so a change to that wording must be made
    // here too; the first match wins.
    for (const engine::GuiCommand& c : engine::gui::LastGuiPass())
      if (c.kind == engine::GuiCommandKind::Label && c.text.find(" ms (") != std::string::npos)
        return c.text;
    return "";
  }
  TestEngine te;
};

TEST_F(Overlays, TheKeySwitchesEveryListedOverlayOnAndOff) {
  engine::GameObject* a = engine::GameObject::Create("A");
  engine::GameObject* b = engine::GameObject::Create("B");
  // One overlay starts active and the other inactive, so the checks show that the switch sets both
  // to the same state and doesn't just flip each one.
  b->SetActive(false);
  auto* sw = engine::GameObject::Create("DevTools")->AddComponent<DeveloperOverlays>();
  sw->overlays = {engine::Ref<engine::GameObject>(a), engine::Ref<engine::GameObject>(b)};
  te.Frames(1);
  EXPECT_FALSE(a->activeSelf());  // off until asked for
  EXPECT_FALSE(b->activeSelf());
  Press(KeyCode::F3);
  EXPECT_TRUE(DeveloperOverlays::Shown());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowFps"), 1);  // the key stores the choice
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  Press(KeyCode::F2);  // other keys do nothing
  EXPECT_TRUE(a->activeSelf());
  Press(KeyCode::F3);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(te.log().Errors().empty());
}

TEST_F(Overlays, ASceneCanNameAnotherKeyAndAnUnknownNameIsOneErrorLine) {
  engine::GameObject* a = engine::GameObject::Create("A");
  auto* sw = engine::GameObject::Create("DevTools")->AddComponent<DeveloperOverlays>();
  sw->overlays = {engine::Ref<engine::GameObject>(a)};
  // The key name is set before the first frame runs, as the overlay list is. Naming F9 replaces F3
  // and does not add to it, which the F3 press below checks.
  sw->toggleKey = "F9";
  te.Frames(1);
  Press(KeyCode::F3);
  EXPECT_FALSE(a->activeSelf());
  Press(KeyCode::F9);
  EXPECT_TRUE(a->activeSelf());

  auto* bad = engine::GameObject::Create("BadTools")->AddComponent<DeveloperOverlays>();
  bad->toggleKey = "Hyper";
  // Three frames and still one line: the bad name is not reported again each frame. The count
  // covers the whole log, so the first switch must have logged no error either.
  te.Frames(3);
  ASSERT_EQ(te.log().Errors().size(), 1u);
  EXPECT_NE(te.log().Errors()[0].find("\"Hyper\" is not a key"), std::string::npos);
}

TEST_F(Overlays, AnOverlayDestroyedElsewhereIsSkipped) {
  engine::GameObject* a = engine::GameObject::Create("A");
  engine::GameObject* b = engine::GameObject::Create("B");
  auto* sw = engine::GameObject::Create("DevTools")->AddComponent<DeveloperOverlays>();
  sw->overlays = {engine::Ref<engine::GameObject>(a), engine::Ref<engine::GameObject>(b)};
  te.Frames(1);
  // The destroyed object is first in the list, so the switch has to get past its dead reference to
  // reach B.
  engine::DestroyImmediate(a);
  Press(KeyCode::F3);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_TRUE(te.log().Errors().empty());
}

// ---- the dressed menu scenes ----

struct SceneCase {
  const char* scene;
  const char* prop;  // the object that spins
};
// GoogleTest finds this overload by argument type and prints the scene name for a failing case in
// place of the struct's raw bytes.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene; }

class DressedScenes : public Overlays, public ::testing::WithParamInterface<SceneCase> {
 protected:
  void SetUp() override {
    Overlays::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no scene is opened without the
    // build list.
    ASSERT_TRUE(te->LoadBuildList());
  }
  void Open(const std::string& scene) {
    // A failed ASSERT returns from Open only, not from the test that called it; that test's null
    // check on the prop then stops it.
    ASSERT_TRUE(te->LoadSceneNow(scene)) << ::testing::PrintToString(te.log().Errors());
    te.Frames(1);
  }
};

TEST_P(DressedScenes, ThePropSpinsAndTheReadoutWaitsForTheDeveloperKey) {
  const SceneCase& c = GetParam();
  Open(c.scene);
  engine::GameObject* prop = te.Object(c.prop);
  ASSERT_NE(prop, nullptr) << c.prop;
  ASSERT_TRUE(prop->activeInHierarchy());
  const engine::Quaternion before = prop->transform()->localRotation();
  // Ten frames of 0.1 s make one second. Angle measures the gap between two orientations, not the
  // distance turned, so the prop must not be back near its starting pose at that moment.
  te.Frames(10, 0.1);
  EXPECT_GT(engine::Quaternion::Angle(before, prop->transform()->localRotation()), 5.0f);

  engine::GameObject* readout = te.Object("FpsReadout");
  ASSERT_NE(readout, nullptr);
  // Both the object's state and the drawn label are checked, since an active object alone does not
  // prove that text reached the screen.
  EXPECT_FALSE(readout->activeInHierarchy());
  EXPECT_EQ(ReadoutText(), "");
  Press(KeyCode::F3);
  EXPECT_TRUE(readout->activeInHierarchy());
  EXPECT_NE(ReadoutText(), "");
  Press(KeyCode::F3);
  EXPECT_FALSE(readout->activeInHierarchy());
  EXPECT_TRUE(testing_support::Faults(te.log()).empty()) << ::testing::PrintToString(testing_support::Faults(te.log()));
}

INSTANTIATE_TEST_SUITE_P(Table, DressedScenes,
                         ::testing::Values(SceneCase{"ModeSelection", "Planet"},
                                           SceneCase{"Mission 2", "Emblem"},
                                           SceneCase{"Mission 3", "Emblem"},
                                           SceneCase{"Mission 4", "Emblem"},
                                           SceneCase{"CharacterSelection", "Turntable"}),
                         [](const auto& info) {
                           std::string n = info.param.scene;
                           // GoogleTest does not accept spaces in parameter names, so "Mission 2"
                           // becomes "Mission2".
                           std::erase(n, ' ');
                           return n;
                         });

// The menus and levels the player meets: F3 shows the readout there too, and the
// readout keeps clear of every control, label and ad on every screen shape.
struct ClearCase {
  const char* scene;
  bool level;  // pressed Play first, so the HUD shows
};
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.scene; }

class ReadoutPlaces : public Overlays, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ReadoutPlaces, TheDeveloperKeyWorksAndTheReadoutCoversNothing) {
  const ClearCase& c = GetParam();
  ASSERT_TRUE(te->LoadBuildList());
  // Stored before the load, so that scene code reading it on start finds a level; the test's fresh
  // data folder holds none.
  engine::PlayerPrefs::SetInt("CurrentLevel", 1);
  ASSERT_TRUE(te->LoadSceneNow(c.scene)) << ::testing::PrintToString(te.log().Errors());
  te.Frames(40);
  if (c.level) {
    // The frames run after this press bring up the HUD, whose items then take part in the overlap
    // check.
    ASSERT_TRUE(engine::ui::PressButtonNamed(*te, "PlayButton"));
    te.Frames(60);
  }
  Press(KeyCode::F3);
  ASSERT_NE(ReadoutText(), "") << "F3 shows the readout";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ShowFps"), 1);
  // The sizes cover several shapes, from 4:3 (2048x1536) through 5:3 and 16:9 to 19.5:9
  // (2340x1080).
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{
           {800, 480}, {1280, 720}, {2340, 1080}, {2560, 1440}, {2048, 1536}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    te->SetScreenSize(w, h);
    // The draw list is collected only after frames have run at the new size, so that the layout
    // can follow the change.
    te.Frames(2);
    const engine::Rect g = ironvale::fpsDisplay::LabelRect(w, h);
    // LabelRect measures y from the top and the draw list from the bottom. On a 720-high screen,
    // for instance, a label 20 high that starts 10 from the top gets y = 720 - 10 - 20 = 690.
    const engine::Rect r(g.x, h - g.y - g.height, g.width, g.height);  // bottom-left origin
    // An item over 40% of the screen's area counts as background: at 1280x720 that is more than
    // 368,640 square pixels. A large panel with controls on it is skipped, but the controls are
    // still tested as items of their own.
    for (const engine::UiDrawItem& it : engine::ui::CollectUiDrawList(*te)) {
      // Full-screen backgrounds and panels lie under everything; anything smaller is
      // a control, a label or a picture the readout must not cover.
      if (it.rect.width * it.rect.height > 0.4f * w * h) continue;
      // Items that are almost fully transparent can't be seen, so covering them does no harm.
      if (it.color.a < 0.05f) continue;
      // The rectangles overlap only if they do so on both axes. The comparisons are strict, so
      // edges that merely touch are allowed.
      const bool overlap = r.x < it.rect.x + it.rect.width && it.rect.x < r.x + r.width &&
                           r.y < it.rect.y + it.rect.height && it.rect.y < r.y + r.height;
      EXPECT_FALSE(overlap) << it.object << " at " << it.rect.x << "," << it.rect.y << " "
                            << it.rect.width << "x" << it.rect.height;
    }
  }
  Press(KeyCode::F3);
  EXPECT_EQ(ReadoutText(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadoutPlaces,
    ::testing::Values(ClearCase{"Consent", false}, ClearCase{"Mainmenu", false},
                      ClearCase{"ModeSelection", false}, ClearCase{"Mission 1", false},
                      ClearCase{"CharacterSelection", false}, ClearCase{"SpinWheel", false},
                      ClearCase{"GamePlay 7", true}, ClearCase{"GamePlay", true}),
    [](const auto& info) {
      std::string n = info.param.scene;
      // Only spaces are removed: "GamePlay 7" becomes "GamePlay7" and stays distinct from
      // "GamePlay", as test names within a suite must be unique.
      std::erase(n, ' ');
      return n;
    });

TEST_F(Overlays, OnceOnTheReadoutFollowsFromSceneToScene) {
  ASSERT_TRUE(te->LoadBuildList());
  ASSERT_TRUE(te->LoadSceneNow("ModeSelection"));
  te.Frames(1);
  Press(KeyCode::F3);
  ASSERT_NE(ReadoutText(), "");
  // F3 is not pressed again after this load, so the readout can show only if the choice outlives
  // the scene it was made in.
  ASSERT_TRUE(te->LoadSceneNow("Mission 3"));
  te.Frames(2);
  // The readout is looked up afresh here, so this checks the object present after the load and not
  // a pointer kept from the first scene.
  EXPECT_TRUE(te.Object("FpsReadout")->activeInHierarchy());
  EXPECT_NE(ReadoutText(), "");
}

}  // namespace

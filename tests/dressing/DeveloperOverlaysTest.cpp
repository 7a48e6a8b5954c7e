// The developer overlay switch and the dressing of the menu scenes: every scene
// listed has a prop that spins and a frame-time readout that stays off until the
// developer key, and once on it stays on from scene to scene.
#include <gtest/gtest.h>

#include <string>

#include "dressing/DeveloperOverlays.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/gui/GuiModule.h"
#include "tests/support/TestEngine.h"

using engine::KeyCode;
using ironvale::DeveloperOverlays;
using testing_support::TestEngine;

namespace {

class Overlays : public ::testing::Test {
 protected:
  void SetUp() override { DeveloperOverlays::shown = false; }
  void TearDown() override { DeveloperOverlays::shown = false; }
  void Press(KeyCode k) {
    te->inputFeed().PressKey(k);
    te.Frames(2);
  }
  // The readout's label in the last GUI pass, empty when none was drawn.
  std::string ReadoutText() {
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
  b->SetActive(false);
  auto* sw = engine::GameObject::Create("DevTools")->AddComponent<DeveloperOverlays>();
  sw->overlays = {engine::Ref<engine::GameObject>(a), engine::Ref<engine::GameObject>(b)};
  te.Frames(1);
  EXPECT_FALSE(a->activeSelf());  // off until asked for
  EXPECT_FALSE(b->activeSelf());
  Press(KeyCode::F3);
  EXPECT_TRUE(DeveloperOverlays::shown);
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
  sw->toggleKey = "F9";
  te.Frames(1);
  Press(KeyCode::F3);
  EXPECT_FALSE(a->activeSelf());
  Press(KeyCode::F9);
  EXPECT_TRUE(a->activeSelf());

  auto* bad = engine::GameObject::Create("BadTools")->AddComponent<DeveloperOverlays>();
  bad->toggleKey = "Hyper";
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
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene; }

class DressedScenes : public Overlays, public ::testing::WithParamInterface<SceneCase> {
 protected:
  void SetUp() override {
    Overlays::SetUp();
    ASSERT_TRUE(te->LoadBuildList());
  }
  void Open(const std::string& scene) {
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
  te.Frames(10, 0.1);
  EXPECT_GT(engine::Quaternion::Angle(before, prop->transform()->localRotation()), 5.0f);

  engine::GameObject* readout = te.Object("FpsReadout");
  ASSERT_NE(readout, nullptr);
  EXPECT_FALSE(readout->activeInHierarchy());
  EXPECT_EQ(ReadoutText(), "");
  Press(KeyCode::F3);
  EXPECT_TRUE(readout->activeInHierarchy());
  EXPECT_NE(ReadoutText(), "");
  Press(KeyCode::F3);
  EXPECT_FALSE(readout->activeInHierarchy());
  EXPECT_TRUE(te.log().Errors().empty()) << ::testing::PrintToString(te.log().Errors());
}

INSTANTIATE_TEST_SUITE_P(Table, DressedScenes,
                         ::testing::Values(SceneCase{"ModeSelection", "Planet"},
                                           SceneCase{"Mission 2", "Emblem"},
                                           SceneCase{"Mission 3", "Emblem"},
                                           SceneCase{"Mission 4", "Emblem"},
                                           SceneCase{"CharacterSelection", "Turntable"}),
                         [](const auto& info) {
                           std::string n = info.param.scene;
                           std::erase(n, ' ');
                           return n;
                         });

TEST_F(Overlays, OnceOnTheReadoutFollowsFromSceneToScene) {
  ASSERT_TRUE(te->LoadBuildList());
  ASSERT_TRUE(te->LoadSceneNow("ModeSelection"));
  te.Frames(1);
  Press(KeyCode::F3);
  ASSERT_NE(ReadoutText(), "");
  ASSERT_TRUE(te->LoadSceneNow("Mission 3"));
  te.Frames(2);
  EXPECT_TRUE(te.Object("FpsReadout")->activeInHierarchy());
  EXPECT_NE(ReadoutText(), "");
}

}  // namespace

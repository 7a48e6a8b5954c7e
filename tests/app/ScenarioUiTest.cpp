// `press` and `expect text` through the real retained UI and immediate GUI.
#include <gtest/gtest.h>

#include "app/Runner.h"
#include "platform/GameObject.h"
#include "platform/gui/GUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEngine.h"

namespace {

// Draws one GUI button and counts its clicks.
struct FireButton : engine::Component {
  // Goes up only in a pass where the GUI reports a completed click, not when the mouse button
  // merely goes down.
  int clicks = 0;
  void OnGUI() override {
    if (engine::GUI::Button({10, 10, 200, 40}, "Fire")) ++clicks;
  }
};

class ScenarioUi : public testing::Test {
 protected:
  // Each call makes a new runner on the same engine. Objects a test has created beforehand are
  // therefore there for the script, which needs no "start".
  ironvale::ScenarioOutcome Run(const std::string& text) {
    return ironvale::ScenarioRunner(*te_).RunText(text, "t.scn");
  }
  testing_support::TestEngine te_;
};

TEST_F(ScenarioUi, PressClicksTheInteractableButtonOnTheActiveObjectOfThatName) {
  // The locked and the hidden button share one counter, since neither may ever fire.
  int plays = 0, locked = 0;
  engine::GameObject::Create("Play")->AddComponent<engine::Button>()->AddListener([&] { ++plays; });
  auto* lockedButton = engine::GameObject::Create("Locked")->AddComponent<engine::Button>();
  lockedButton->AddListener([&] { ++locked; });
  lockedButton->interactable = false;
  engine::GameObject* hidden = engine::GameObject::Create("Hidden");
  hidden->AddComponent<engine::Button>()->AddListener([&] { ++locked; });
  hidden->SetActive(false);

  // No frames are run between the presses: a retained button's listener is called by the press
  // itself, once per command.
  EXPECT_TRUE(Run("press Play\npress Play\n").passed());
  EXPECT_EQ(plays, 2);
  for (const char* name : {"Locked", "Hidden", "Nothing"}) {
    auto out = ironvale::ScenarioRunner(*te_).RunText(std::string("press ") + name + "\n", "t.scn");
    EXPECT_EQ(out.exitCode, 1) << name;
  }
  EXPECT_EQ(locked, 0);
}

// Only one frame follows the press, so the mouse is down but not yet up, and the count has to be
// 0.
TEST_F(ScenarioUi, PressFallsBackToTheGuiButtonLabelledSoInTheLastPass) {
  auto* fire = engine::GameObject::Create("Gunner")->AddComponent<FireButton>();
  // The mouse goes down in the next frame and up in the one after: the click
  // completes in the second frame.
  auto out = Run("frames 1\npress Fire\nframes 1\nexpect active Gunner true\n");
  ASSERT_TRUE(out.passed()) << out.message;
  EXPECT_EQ(fire->clicks, 0);
}

// The second frame after the press brings the release, and the two together count as one click,
// not two.
TEST_F(ScenarioUi, AGuiButtonCountsOnceItsClickCompletes) {
  auto* fire = engine::GameObject::Create("Gunner")->AddComponent<FireButton>();
  auto out = Run("frames 1\npress Fire\nframes 2\n");
  ASSERT_TRUE(out.passed()) << out.message;
  EXPECT_EQ(fire->clicks, 1);
}

// The label is looked up among the buttons drawn in the last GUI pass, so at least one frame has
// to run before the press.
TEST_F(ScenarioUi, AGuiLabelNotDrawnInTheLastPassIsNoButton) {
  engine::GameObject::Create("Gunner")->AddComponent<FireButton>();
  auto out = Run("press Fire\n");  // no GUI pass yet
  EXPECT_EQ(out.exitCode, 1);
}

// Here the label is a real Text component, not a probe's field.
TEST_F(ScenarioUi, ExpectTextReadsTheLabel) {
  engine::GameObject::Create("Score")->AddComponent<engine::Text>()->text = "Score: 10";
  EXPECT_TRUE(Run("expect text Score \"Score: 10\"\n").passed());
}

}  // namespace

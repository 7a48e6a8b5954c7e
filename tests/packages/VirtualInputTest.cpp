// The virtual-joystick package and the touch-controls stick: names fall back to
// the platform's input, sticks turn drags into normalised axes and release to zero,
// on-screen buttons give one-frame edges, the sticky flag moves the base, and a
// scene unload clears everything. The look pad publishes each frame's drag as a
// share of the screen height, the platform button holds the platform's own
// button while pressed, and the axis button holds an axis at its value.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "platform/packages/VirtualInput.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

using engine::GameObject;
using engine::TouchPhase;
using engine::Vector2;
using engine::VirtualInput;
using testing_support::TestEngine;

namespace {

// Records what game code sees of "Fire1" in each frame's update.
class Fire1Probe : public engine::Component {
 public:
  struct Seen {
    bool held, down, up;
  };
  std::vector<Seen> frames;
  void Update() override {
    frames.push_back({VirtualInput::GetButton("Fire1"), VirtualInput::GetButtonDown("Fire1"),
                      VirtualInput::GetButtonUp("Fire1")});
  }
};

// Records the look axes as game code sees them in each frame's update.
class LookProbe : public engine::Component {
 public:
  Vector2 seen;
  void Update() override {
    seen = {VirtualInput::GetAxis("Mouse X"), VirtualInput::GetAxis("Mouse Y")};
  }
};

class VirtualInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = ui_test::MakeCanvas("Canvas", 0, {1280, 720});
    te.Frames(1);
  }
  // A 200 x 200 element centred on (200, 200) with a knob child.
  template <class T>
  T* MakeStick() {
    ui_test::RectSetup s;
    s.anchorMin = s.anchorMax = {0, 0};
    s.pos = {200, 200};
    s.size = {200, 200};
    GameObject* base = ui_test::MakeElement("Stick", canvas, s);
    base->AddComponent<engine::Image>();
    ui_test::RectSetup k;
    k.size = {40, 40};
    GameObject* knob = ui_test::MakeElement("Knob", base, k);
    T* stick = base->AddComponent<T>();
    stick->knob = engine::Ref<engine::RectTransform>(knob->GetComponent<engine::RectTransform>());
    te.Frames(1);
    return stick;
  }
  // A 100 x 100 button picture centred on (1000, 200).
  GameObject* MakeButtonElement(const std::string& name) {
    ui_test::RectSetup s;
    s.anchorMin = s.anchorMax = {0, 0};
    s.pos = {1000, 200};
    s.size = {100, 100};
    GameObject* go = ui_test::MakeElement(name, canvas, s);
    go->AddComponent<engine::Image>();
    return go;
  }
  void Touch(TouchPhase phase, Vector2 p) {
    te->inputFeed().SetTouch(0, phase, p);
    te.Frames(1);
  }
  static Vector2 Pos(engine::Component* c) {
    auto p = c->transform()->position();
    return {p.x, p.y};
  }
  TestEngine te;
  GameObject* canvas = nullptr;
};

TEST_F(VirtualInputTest, UnregisteredNamesReadThePlatformInput) {
  te->inputFeed().SetAxis("Mouse X", 0.25f);
  te->inputFeed().SetButton("Jump", true);
  te.Frames(1);
  EXPECT_FALSE(VirtualInput::AxisRegistered("Mouse X"));
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Mouse X"), 0.25f);
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));
  EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));

  // A registered stick at rest owns the name: it reads 0, not the platform's value.
  auto* stick = MakeStick<engine::VirtualJoystick>();
  stick->horizontalAxisName = "Mouse X";
  stick->SetEnabled(false);
  stick->SetEnabled(true);
  EXPECT_TRUE(VirtualInput::AxisRegistered("Mouse X"));
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Mouse X"), 0.0f);
  // Switched off, it unregisters and the platform's axis shows again.
  stick->SetEnabled(false);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Mouse X"), 0.25f);
}

TEST_F(VirtualInputTest, SeveralSourcesReadTheFirstNonZero) {
  int a = 0, b = 0;
  VirtualInput::RegisterAxis("Vertical", &a);
  VirtualInput::RegisterAxis("Vertical", &b);
  VirtualInput::SetAxis("Vertical", 0.6f, &b);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 0.6f);
  VirtualInput::SetAxis("Vertical", -0.2f, &a);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), -0.2f);
}

TEST_F(VirtualInputTest, StickDragGivesNormalisedAxesAndReleasesToZero) {
  auto* stick = MakeStick<engine::VirtualJoystick>();
  Touch(TouchPhase::Began, {200, 200});
  EXPECT_TRUE(stick->held());
  struct Case {
    Vector2 finger, axes, knob;
  };
  const Case cases[] = {
      {{250, 200}, {0.5f, 0}, {250, 200}},
      {{200, 140}, {0, -0.6f}, {200, 140}},
      {{230, 240}, {0.3f, 0.4f}, {230, 240}},
      {{500, 200}, {1, 0}, {300, 200}},          // clamped to the rim
      {{140, 280}, {-0.6f, 0.8f}, {140, 280}},   // length exactly 1
      {{-100, 600}, {-0.6f, 0.8f}, {140, 280}},  // outside the element: still this finger
  };
  for (const Case& c : cases) {
    Touch(TouchPhase::Moved, c.finger);
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), c.axes.x, 1e-5);
    EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), c.axes.y, 1e-5);
    EXPECT_NEAR(Pos(stick->knob.get()).x, c.knob.x, 1e-3);
    EXPECT_NEAR(Pos(stick->knob.get()).y, c.knob.y, 1e-3);
  }
  Touch(TouchPhase::Ended, {-100, 600});
  EXPECT_FALSE(stick->held());
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 0.0f);
  EXPECT_NEAR(Pos(stick->knob.get()).x, 200, 1e-3);
  EXPECT_NEAR(Pos(stick->knob.get()).y, 200, 1e-3);
}

TEST_F(VirtualInputTest, KnobEnlargesWhileTheStickIsHeld) {
  auto* stick = MakeStick<engine::VirtualJoystick>();
  stick->pressedKnobScale = 1.25f;
  const auto knobScale = [&] { return stick->knob->transform()->localScale().x; };
  EXPECT_FLOAT_EQ(knobScale(), 1.0f);
  Touch(TouchPhase::Began, {210, 200});
  EXPECT_FLOAT_EQ(knobScale(), 1.25f);
  Touch(TouchPhase::Moved, {260, 200});
  EXPECT_FLOAT_EQ(knobScale(), 1.25f);
  Touch(TouchPhase::Ended, {260, 200});
  EXPECT_FLOAT_EQ(knobScale(), 1.0f);
  EXPECT_NEAR(Pos(stick->knob.get()).x, 200, 1e-3);  // back in the middle
}

TEST_F(VirtualInputTest, PlatformButtonHoldsThePlatformsOwnButtonWhilePressed) {
  GameObject* go = MakeButtonElement("JumpButton");
  auto* button = go->AddComponent<engine::PlatformButton>();
  te.Frames(1);
  Touch(TouchPhase::Began, {1000, 200});
  EXPECT_TRUE(button->held());
  te.Frames(1);  // fed like a key: seen from the next frame
  EXPECT_TRUE(engine::Input::GetButton("Jump"));
  EXPECT_TRUE(engine::Input::GetButtonDown("Jump"));
  te.Frames(3);
  EXPECT_TRUE(engine::Input::GetButton("Jump"));  // held, not one frame
  Touch(TouchPhase::Ended, {1000, 200});
  te.Frames(1);
  EXPECT_FALSE(engine::Input::GetButton("Jump"));
  // Switched off while held, it lets go.
  Touch(TouchPhase::Began, {1000, 200});
  te.Frames(1);
  EXPECT_TRUE(engine::Input::GetButton("Jump"));
  button->SetEnabled(false);
  te.Frames(2);
  EXPECT_FALSE(engine::Input::GetButton("Jump"));
}

// Records one axis as game code sees it in each frame's update.
class AxisProbe : public engine::Component {
 public:
  std::string axis;
  std::vector<float> frames;
  void Update() override { frames.push_back(VirtualInput::GetAxis(axis)); }
};

TEST_F(VirtualInputTest, AxisButtonHoldsItsAxisAtItsValueWhilePressedAndOwnsTheName) {
  GameObject* go = MakeButtonElement("WheelsButton");
  auto* probe = GameObject::Create("Probe")->AddComponent<AxisProbe>();
  probe->axis = "Dpad down button";
  te->inputFeed().SetAxis("Dpad down button", 0.5f);  // the platform's own axis
  te.Frames(1);
  EXPECT_EQ(probe->frames.back(), 0.5f);
  go->SetActive(false);
  auto* button = go->AddComponent<engine::VirtualAxisButton>();
  button->axisName = "Dpad down button";
  button->value = -1;
  go->SetActive(true);  // shown: the name is the button's from now on
  te.Frames(1);
  EXPECT_EQ(probe->frames.back(), 0.0f);
  probe->frames.clear();
  // A tap: exactly the value in the frame the finger comes down, 0 after.
  Touch(TouchPhase::Began, {1000, 200});
  EXPECT_TRUE(button->held());
  te.Frames(2);
  Touch(TouchPhase::Ended, {1000, 200});
  te.Frames(1);
  EXPECT_EQ(probe->frames, (std::vector<float>{-1, -1, -1, 0, 0}));
  EXPECT_FALSE(button->held());
  // A second finger neither holds it again nor lets go of the first.
  Touch(TouchPhase::Began, {1000, 200});
  te->inputFeed().SetTouch(1, TouchPhase::Began, {1010, 200});
  te.Frames(1);
  te->inputFeed().SetTouch(1, TouchPhase::Ended, {1010, 200});
  te.Frames(1);
  EXPECT_EQ(probe->frames.back(), -1.0f);
  // A finger beside it does nothing.
  Touch(TouchPhase::Ended, {1000, 200});
  Touch(TouchPhase::Began, {1060, 200});
  EXPECT_EQ(probe->frames.back(), 0.0f);
  Touch(TouchPhase::Ended, {1060, 200});
  // Switched off while held, it lets go and gives the name back to the platform.
  Touch(TouchPhase::Began, {1000, 200});
  EXPECT_EQ(probe->frames.back(), -1.0f);
  button->SetEnabled(false);
  te.Frames(1);
  EXPECT_EQ(probe->frames.back(), 0.5f);
  Touch(TouchPhase::Ended, {1000, 200});
}

// The same sweep, as a share of the screen, turns the view the same at every size.
TEST(TouchPadTest, ADragIsPublishedFrameByFrameAsAShareOfTheScreenHeight) {
  for (auto [w, h] :
       {std::pair{1280, 720}, std::pair{2560, 1440}, std::pair{800, 480}, std::pair{2400, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::EngineConfig config;
    config.screenWidth = w;
    config.screenHeight = h;
    TestEngine te(config);
    GameObject* canvas = ui_test::MakeCanvas("Canvas", 0, {1280, 720});
    ui_test::RectSetup s;
    s.anchorMin = {0.5f, 0};
    s.anchorMax = {1, 1};
    s.size = {0, 0};
    GameObject* go = ui_test::MakeElement("LookPad", canvas, s);
    go->AddComponent<engine::Image>();
    auto* pad = go->AddComponent<engine::TouchPad>();
    pad->unitsPerScreenHeight = 45;
    auto* probe = GameObject::Create("Probe")->AddComponent<LookProbe>();
    te.Frames(1);
    const auto touch = [&](TouchPhase phase, float fx, float fy) {
      te->inputFeed().SetTouch(3, phase, {fx * w, fy * h});
      te.Frames(1);
    };
    touch(TouchPhase::Began, 0.7f, 0.5f);
    EXPECT_TRUE(pad->held());
    EXPECT_FLOAT_EQ(probe->seen.x, 0.0f);
    float sumX = 0, sumY = 0;
    for (int i = 1; i <= 4; ++i) {  // a quarter of the height right, a tenth down
      touch(TouchPhase::Moved, 0.7f + i * 0.0625f * h / w, 0.5f - i * 0.025f);
      sumX += probe->seen.x;
      sumY += probe->seen.y;
      EXPECT_NEAR(probe->seen.x, 45 * 0.0625f, 1e-3);
    }
    EXPECT_NEAR(sumX, 45 * 0.25f, 1e-3);
    EXPECT_NEAR(sumY, -45 * 0.1f, 1e-3);
    // A finger that rests turns nothing, and the axes are zero after the frame.
    touch(TouchPhase::Stationary, 0.7f + 0.25f * h / w, 0.4f);
    EXPECT_FLOAT_EQ(probe->seen.x, 0.0f);
    EXPECT_FLOAT_EQ(probe->seen.y, 0.0f);
    // A finger that comes down outside the pad does not drive it.
    touch(TouchPhase::Ended, 0.7f + 0.25f * h / w, 0.4f);
    EXPECT_FALSE(pad->held());
    touch(TouchPhase::Began, 0.2f, 0.5f);
    touch(TouchPhase::Moved, 0.3f, 0.5f);
    EXPECT_FALSE(pad->held());
    EXPECT_FLOAT_EQ(probe->seen.x, 0.0f);
  }
}

TEST_F(VirtualInputTest, StickSwitchedOffMidDragReleases) {
  auto* stick = MakeStick<engine::VirtualJoystick>();
  stick->verticalAxisName = "Mouse Y";
  stick->SetEnabled(false);
  stick->SetEnabled(true);
  Touch(TouchPhase::Began, {200, 200});
  Touch(TouchPhase::Moved, {200, 250});
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Mouse Y"), 0.5f);
  stick->SetEnabled(false);
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Mouse Y"), 0.0f);
  EXPECT_FALSE(stick->held());
}

TEST_F(VirtualInputTest, StickyFlagDecidesWhetherTheBaseFollows) {
  for (bool sticky : {false, true}) {
    SCOPED_TRACE(sticky ? "sticky" : "fixed");
    auto* stick = MakeStick<engine::TouchStick>();
    stick->sticky = sticky;
    Touch(TouchPhase::Began, {200, 200});
    Touch(TouchPhase::Moved, {500, 200});
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 1.0f, 1e-5);
    EXPECT_NEAR(Pos(stick).x, sticky ? 400 : 200, 1e-3);
    EXPECT_NEAR(Pos(stick->knob.get()).x, sticky ? 500 : 300, 1e-3);
    // Back towards the start: the sticky base now sits at 400, so 450 is half right;
    // the fixed one still measures from 200.
    Touch(TouchPhase::Moved, {450, 200});
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), sticky ? 0.5f : 1.0f, 1e-5);
    Touch(TouchPhase::Ended, {450, 200});
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);
    EXPECT_NEAR(Pos(stick).x, 200, 1e-3);  // home again
    stick->gameObject()->SetActive(false);
    te.Frames(1);
  }
}

TEST_F(VirtualInputTest, ButtonGivesOneFrameEdges) {
  GameObject* go = MakeButtonElement("FireButton");
  auto* button = go->AddComponent<engine::VirtualButton>();
  auto* probe = GameObject::Create("Probe")->AddComponent<Fire1Probe>();
  te.Frames(1);
  probe->frames.clear();

  Touch(TouchPhase::Began, {1000, 200});
  Touch(TouchPhase::Stationary, {1000, 200});
  Touch(TouchPhase::Ended, {1000, 200});
  te.Frames(1);
  ASSERT_EQ(probe->frames.size(), 4u);
  const bool expected[4][3] = {
      {true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(probe->frames[i].held, expected[i][0]);
    EXPECT_EQ(probe->frames[i].down, expected[i][1]);
    EXPECT_EQ(probe->frames[i].up, expected[i][2]);
  }

  // Switched off, the button ignores the finger.
  button->SetEnabled(false);
  probe->frames.clear();
  Touch(TouchPhase::Began, {1000, 200});
  Touch(TouchPhase::Ended, {1000, 200});
  for (const auto& f : probe->frames) EXPECT_FALSE(f.down || f.held);

  // Switched off while held, it lets go.
  button->SetEnabled(true);
  Touch(TouchPhase::Began, {1000, 200});
  EXPECT_TRUE(VirtualInput::GetButton("Fire1"));
  button->SetEnabled(false);
  EXPECT_FALSE(VirtualInput::GetButton("Fire1"));
  EXPECT_TRUE(VirtualInput::GetButtonUp("Fire1"));
  Touch(TouchPhase::Ended, {1000, 200});
}

TEST_F(VirtualInputTest, PlatformButtonDownCountsToo) {
  auto* probe = GameObject::Create("Probe")->AddComponent<Fire1Probe>();
  te.Frames(1);
  probe->frames.clear();
  te->inputFeed().SetButton("Fire1", true);
  te.Frames(2);
  ASSERT_EQ(probe->frames.size(), 2u);
  EXPECT_TRUE(probe->frames[0].down);
  EXPECT_FALSE(probe->frames[1].down);
  EXPECT_TRUE(probe->frames[1].held);
}

TEST_F(VirtualInputTest, SceneUnloadResetsEverything) {
  VirtualInput::SetAxis("Horizontal", 0.7f);
  VirtualInput::SetButtonDown("Fire2");
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.7f);
  EXPECT_TRUE(VirtualInput::GetButton("Fire2"));
  te->ResetToEmptyScene();
  EXPECT_FALSE(VirtualInput::AxisRegistered("Horizontal"));
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);
  EXPECT_FALSE(VirtualInput::GetButton("Fire2"));
  EXPECT_FALSE(VirtualInput::GetButtonDown("Fire2"));
}

TEST_F(VirtualInputTest, TypesAreRegistered) {
  auto& r = engine::Registry::Get();
  for (const char* name :
       {"VirtualJoystick", "TouchStick", "VirtualButton", "TouchPad", "PlatformButton",
        "VirtualAxisButton"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(r.Has(name));
  }
  GameObject* go = GameObject::Create("FromName");
  auto* c = go->AddComponent("TouchStick");
  EXPECT_NE(dynamic_cast<engine::TouchStick*>(c), nullptr);
}

}  // namespace

// The mobile first-person input over the sniper kit's player: look, move and jump
// are handed on; the counted "Fire1" path refuses with an empty counter (log line,
// notice for 2 s); bolt-action shots from either path lower the shared counter; a
// resting finger on the fire zone asks for a shot every frame; the two scope
// inputs toggle independently; the slider steps the magnification in whole steps.
#include <gtest/gtest.h>

#include <functional>

#include "controls/FPSInputControllerMobile.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/Camera.h"
#include "platform/packages/SniperKit.h"
#include "platform/packages/VirtualInput.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEngine.h"
#include "tests/ui/UiTestUtil.h"

using engine::GameObject;
using engine::TouchPhase;
using engine::Vector2;
using engine::sniper::Gun;
using engine::sniper::GunFireMode;
using ironvale::FPSInputControllerMobile;
using testing_support::TestEngine;

namespace {

// Zones in GUI pixels on the 1280 x 720 screen, and a screen point inside each.
const engine::Rect kShootZone{1000, 400, 200, 200};
const Vector2 kInShoot{1100, 720 - 500};
const engine::Rect kZoomZone{1000, 100, 200, 200};
const Vector2 kInZoom{1100, 720 - 200};

class MobileInput : public ::testing::Test {
 protected:
  void SetUp() override {
    FPSInputControllerMobile::bulletCount = 0;
    Gun::scopeOn = false;
    canvas = ui_test::MakeCanvas("Canvas");
    ui_test::RectSetup s;
    GameObject* sliderGo = ui_test::MakeElement("ZoomSlider", canvas, s);
    slider = sliderGo->AddComponent<engine::Slider>();
    slider->minValue = -1;
    slider->maxValue = 6;
    notice = ui_test::MakeElement("NoBullet", canvas, s);
    notice->SetActive(false);
    bulletText = ui_test::MakeElement("BulletText", canvas, s)->AddComponent<engine::Text>();
    fireButton = ui_test::MakeElement("FireButton", canvas, s);
    fireButton->AddComponent<engine::VirtualButton>()->SetEnabled(false);

    player = GameObject::Create("Player");
    player->SetActive(false);  // wired before it wakes, as a scene file would
    GameObject* cam = GameObject::Create("Cam", player->transform());
    cam->AddComponent<engine::Camera>();
    gun = GameObject::Create("Rifle", cam->transform())->AddComponent<Gun>();
    gun->fireMode = GunFireMode::BoltAction;
    gun->fireRate = 0.1f;
    gun->boltTime = 1.0f;
    gun->magnificationLevels = {1, 2, 3, 4, 5, 6, 7};
    motor = player->AddComponent<engine::sniper::CharacterMotor>();
    fps = player->AddComponent<engine::sniper::FPSController>();
    player->AddComponent<engine::sniper::GunHandler>();
    input = player->AddComponent<FPSInputControllerMobile>();
    input->touchShoot.AreaTouch = kShootZone;
    input->touchZoom.AreaTouch = kZoomZone;
    input->slider = slider;
    input->NoBullet = notice;
    input->showBullet = bulletText;
    input->bulletButton = fireButton;
    input->zoom = true;  // configured on: the start still hides the slider
    player->SetActive(true);
  }
  void TearDown() override {
    FPSInputControllerMobile::bulletCount = 0;
    Gun::scopeOn = false;
  }
  void Press(const char* button) {
    te->inputFeed().SetButton(button, true);
    te.Frames(1);
    te->inputFeed().SetButton(button, false);
  }
  void Touch(TouchPhase phase, Vector2 at) { te->inputFeed().SetTouch(0, phase, at); }

  TestEngine te;
  GameObject* canvas = nullptr;
  GameObject* player = nullptr;
  GameObject* notice = nullptr;
  GameObject* fireButton = nullptr;
  engine::Slider* slider = nullptr;
  engine::Text* bulletText = nullptr;
  Gun* gun = nullptr;
  engine::sniper::CharacterMotor* motor = nullptr;
  engine::sniper::FPSController* fps = nullptr;
  FPSInputControllerMobile* input = nullptr;
};

TEST_F(MobileInput, TheStartHidesTheSliderAsksForSixtyFramesAndShowsTheCounter) {
  FPSInputControllerMobile::bulletCount = 7;
  te.Frames(1);
  EXPECT_EQ(input->gunHandler(), player->GetComponent<engine::sniper::GunHandler>());
  EXPECT_EQ(input->controller(), fps);
  EXPECT_FALSE(input->zoom);
  EXPECT_FALSE(slider->gameObject()->activeSelf());
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(bulletText->text, "7");
}

TEST_F(MobileInput, LookMoveAndJumpAreHandedToTheKit) {
  te->inputFeed().SetAxis("Mouse X", 0.5f);
  te->inputFeed().SetAxis("Mouse Y", -0.25f);
  te->inputFeed().SetAxis("Vertical", 1);
  te->inputFeed().SetButton("Jump", true);
  te.Frames(1);
  EXPECT_EQ(fps->lookInput, (Vector2{0.5f, -0.25f}));
  EXPECT_NEAR(motor->inputMoveDirection.z, 1.0f, 1e-5f);
  EXPECT_TRUE(motor->inputJump);
  te->inputFeed().SetButton("Jump", false);
  te->inputFeed().SetAxis("Mouse X", 0);
  te.Frames(1);
  EXPECT_FALSE(motor->inputJump);
  EXPECT_EQ(fps->lookInput.x, 0.0f);
}

TEST_F(MobileInput, Fire1WithAnEmptyCounterRefusesAndShowsTheNoticeForTwoSeconds) {
  te.Frames(1);
  Press("Fire1");
  EXPECT_TRUE(te.log().Has("Dont shoot "));
  EXPECT_EQ(gun->shotsFired(), 0);
  EXPECT_FALSE(bulletText->gameObject()->activeSelf());
  EXPECT_TRUE(notice->activeSelf());
  EXPECT_EQ(FPSInputControllerMobile::bulletCount, 0);
  te.Frames(60);  // 1 s: a second press, which schedules its own hide
  Press("Fire1");
  EXPECT_EQ(te.log().Count("Dont shoot "), 2);
  te.Frames(58);  // just under 2 s since the first press
  EXPECT_TRUE(notice->activeSelf());
  te.Frames(3);  // the first press's hide
  EXPECT_FALSE(notice->activeSelf());
  te.Frames(120);
  EXPECT_FALSE(notice->activeSelf());
  // The bullet text stays hidden.
  EXPECT_FALSE(bulletText->gameObject()->activeSelf());
}

TEST_F(MobileInput, BoltActionShotsFromEitherPathLowerTheSharedCounter) {
  FPSInputControllerMobile::bulletCount = 3;
  te.Frames(1);
  Press("Fire1");
  EXPECT_EQ(gun->shotsFired(), 1);
  EXPECT_EQ(FPSInputControllerMobile::bulletCount, 2);
  EXPECT_EQ(bulletText->text, "2");

  // Still re-chambering: the press fires nothing and the counter stays.
  Press("Fire1");
  EXPECT_EQ(gun->shotsFired(), 1);
  EXPECT_EQ(FPSInputControllerMobile::bulletCount, 2);

  // The unlimited touch path uses the same counter, without updating the text.
  te.Frames(70);
  Touch(TouchPhase::Began, kInShoot);
  te.Frames(1);
  Touch(TouchPhase::Ended, kInShoot);
  te.Frames(1);
  EXPECT_EQ(gun->shotsFired(), 2);
  EXPECT_EQ(FPSInputControllerMobile::bulletCount, 1);
  EXPECT_EQ(bulletText->text, "2");

  // A semi-automatic gun leaves it alone.
  gun->fireMode = GunFireMode::SemiAutomatic;
  te.Frames(70);
  Press("Fire1");
  EXPECT_EQ(gun->shotsFired(), 3);
  EXPECT_EQ(FPSInputControllerMobile::bulletCount, 1);
}

TEST_F(MobileInput, ARestingFingerOnTheFireZoneAsksForAShotEveryFrameButNotWhileSliding) {
  gun->fireMode = GunFireMode::SemiAutomatic;
  gun->fireRate = 0;
  te.Frames(1);
  Touch(TouchPhase::Began, kInShoot);
  te.Frames(1);
  Touch(TouchPhase::Stationary, kInShoot);
  te.Frames(3);
  EXPECT_EQ(gun->shotsFired(), 4);
  Touch(TouchPhase::Moved, kInShoot + Vector2{10, 0});
  te.Frames(3);
  EXPECT_EQ(gun->shotsFired(), 4);
  Touch(TouchPhase::Stationary, kInShoot + Vector2{10, 0});
  te.Frames(1);
  EXPECT_EQ(gun->shotsFired(), 5);
  // A finger outside the zone fires nothing.
  Touch(TouchPhase::Began, {100, 100});
  te.Frames(2);
  EXPECT_EQ(gun->shotsFired(), 5);
}

TEST_F(MobileInput, TheZoomZoneAndFire2InTheSameFrameToggleTheScopeTwice) {
  te.Frames(1);
  // One release alone: on, and the slider shows in the same frame.
  Touch(TouchPhase::Began, kInZoom);
  te.Frames(1);
  EXPECT_FALSE(input->zoom);
  Touch(TouchPhase::Ended, kInZoom);
  te.Frames(1);
  EXPECT_TRUE(input->zoom);
  EXPECT_TRUE(Gun::scopeOn);
  EXPECT_TRUE(slider->gameObject()->activeSelf());

  // Both in one frame: back where they began.
  Touch(TouchPhase::Began, kInZoom);
  te.Frames(1);
  Touch(TouchPhase::Ended, kInZoom);
  te->inputFeed().SetButton("Fire2", true);
  te.Frames(1);
  te->inputFeed().SetButton("Fire2", false);
  EXPECT_TRUE(input->zoom);
  EXPECT_TRUE(Gun::scopeOn);
  te.Frames(1);

  // Fire2 alone: off, the slider follows a frame later.
  Press("Fire2");
  EXPECT_FALSE(input->zoom);
  EXPECT_FALSE(Gun::scopeOn);
  EXPECT_TRUE(slider->gameObject()->activeSelf());
  te.Frames(1);
  EXPECT_FALSE(slider->gameObject()->activeSelf());
}

TEST_F(MobileInput, WithoutACurrentGunOnlyTheComponentsOwnZoomFlagToggles) {
  gun->gameObject()->SetActive(false);
  te.Frames(1);
  Press("Fire2");
  EXPECT_TRUE(input->zoom);
  EXPECT_FALSE(Gun::scopeOn);
}

TEST_F(MobileInput, TheSliderStepsTheMagnificationInWholeStepsFromTheLastValue) {
  te.Frames(1);
  struct Case {
    float value;
    int lastvalue, level;
  } cases[] = {{3.7f, 3, 3}, {0.2f, 0, 0}, {-0.5f, 0, 0}, {5.0f, 5, 5}, {4.9f, 4, 4}};
  for (const Case& c : cases) {
    slider->SetValue(c.value);
    input->changeZoom();
    EXPECT_EQ(input->lastValue(), c.lastvalue) << c.value;
    EXPECT_EQ(gun->magnificationIndex, c.level) << c.value;
  }
  // The first position counts from the gun's own level: steps stop at the end.
  gun->magnificationIndex = 5;
  slider->SetValue(6);  // 2 steps up from 4, only 1 level is left
  input->changeZoom();
  EXPECT_EQ(gun->magnificationIndex, 6);
  EXPECT_EQ(input->lastValue(), 6);
}

TEST_F(MobileInput, ActiveButtonEnablesTheOnScreenFireButton) {
  te.Frames(1);
  auto* button = fireButton->GetComponent<engine::VirtualButton>();
  EXPECT_FALSE(button->enabled());
  input->ActiveButton();
  EXPECT_TRUE(button->enabled());
}

}  // namespace

// The phone controls of both level scenes, played with fingers through the input
// feed at seven screen sizes: a touch on a control's picture (its middle, and just
// inside each edge) does what the picture shows, a touch just outside does not;
// the controls keep out of each other, of the safe-area margin, the ad banner's
// strip and the HUD's top row; looking never fires and firing never turns. In the
// plane, the wheels and the camera look have controls of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "controls/FPSInputControllerMobile.h"
#include "flight/VUDAZA_PLANE_SCRIPT.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/packages/SniperKit.h"
#include "platform/packages/VirtualInput.h"
#include "platform/packages/fps/WeaponBehavior.h"
#include "platform/packages/fps/WeaponPivot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "state/GlobalScripts.h"
#include "tests/support/Readability.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::GameObject;
using engine::TouchPhase;
using engine::Vector2;

struct Box {  // screen pixels, bottom-left origin
  float x0, y0, x1, y1;
  Vector2 centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
  bool Contains(Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::string Show(const Box& b) {
  return "[" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + " .. " + std::to_string(b.x1) +
         ", " + std::to_string(b.y1) + "]";
}

Box ScreenBox(GameObject* go) {
  engine::Vector3 c[4];
  go->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
  return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
          std::max(c[0].y, c[2].y)};
}

enum class Does { Move, Look, Fire, Scope, Jump };

struct Control {
  const char* object;
  Does does;
};

struct Level {
  const char* scene;
  int levelIndex;
  std::vector<Control> controls;
  std::vector<const char*> hudTop;  // the pause button and the labels along the top
};

const Level kMission1{"GamePlay 7",
                      0,
                      {{"MoveStick", Does::Move},
                       {"LookPad", Does::Look},
                       {"FireButton", Does::Fire},
                       {"ScopeButton", Does::Scope},
                       {"JumpButton", Does::Jump}},
                      {"PauseBtn", "TimeLabel", "ScoreLabel", "Statement", "AttemptImage"}};
const Level kFreeBattle{"GamePlay",
                        10,
                        {{"MoveStick", Does::Move},
                         {"LookPad", Does::Look},
                         {"FireButton", Does::Fire},
                         {"AimButton", Does::Scope},
                         {"JumpButton", Does::Jump}},
                        {"PauseBtn", "TimeLabel", "MissionLabel", "AttemptImage"}};

struct Case {
  const Level* level;
  int w, h;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.level->scene << " at " << c.w << "x" << c.h;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.level == &kMission1 ? "Mission1" : "FreeBattle") + "_" +
         std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

class PhoneControls : public ::testing::TestWithParam<Case> {
 protected:
  static testing_support::TestEngine* MakeEngine(const Case& c) {
    engine::EngineConfig config;
    config.platform = engine::RuntimePlatform::Android;
    config.screenWidth = c.w;
    config.screenHeight = c.h;
    return new testing_support::TestEngine(config);
  }
  void SetUp() override {
    const Case& c = GetParam();
    ironvale::FPSInputControllerMobile::bulletCount = 0;
    engine::sniper::Gun::scopeOn = false;
    te.reset(MakeEngine(c));
    ASSERT_TRUE((*te)->LoadBuildList());
    engine::PlayerPrefs::SetInt("CurrentLevel", 1);
    ironvale::GlobalScripts::CurrLevelIndex = c.level->levelIndex;
    ASSERT_TRUE((*te)->LoadSceneNow(c.level->scene))
        << ::testing::PrintToString(te->log().Errors());
    te->Frames(40);  // behind Play
    ASSERT_TRUE(engine::ui::PressButtonNamed(**te, "PlayButton"));
    te->Frames(4 * 60);  // the touch rig is on half a second after Play; intros are over
    ASSERT_TRUE(te->Object("OnScreenSticks")->activeInHierarchy());
    player = te->Object("Player");
  }
  void TearDown() override {
    te.reset();
    ironvale::GlobalScripts::CurrLevelIndex = 0;
    ironvale::FPSInputControllerMobile::bulletCount = 0;
    engine::sniper::Gun::scopeOn = false;
  }

  void Touch(TouchPhase phase, Vector2 p) { (*te)->inputFeed().SetTouch(7, phase, p); }

  // What the game shows of each action, read off the player.
  int Shots() {
    if (auto* gun = te->Object("Sniper Rifle"))
      return gun->GetComponent<engine::sniper::Gun>()->shotsFired();
    auto* rifle = te->Object("Rifle")->GetComponent<engine::fps::WeaponBehavior>();
    return -(rifle->bulletsLeft + rifle->ammo);  // rounds spent, reloads or not
  }
  engine::Vector3 Place() { return player->transform()->position(); }
  float Yaw() { return player->transform()->eulerAngles().y; }
  bool Scoped() {
    if (auto* input = player->GetComponent<ironvale::FPSInputControllerMobile>())
      return input->zoom;
    return te->Object("Weapon Pivot")->GetComponent<engine::fps::WeaponPivot>()->zoomed;
  }

  // Plays one touch at p the way the control wants it (a tap, a hold or a drag)
  // and says whether the control's action happened.
  bool Acts(Does does, Vector2 p, const Box& box) {
    const float h = static_cast<float>(GetParam().h);
    switch (does) {
      case Does::Fire: {
        const int before = Shots();
        const float yaw = Yaw();
        Touch(TouchPhase::Began, p);
        te->Frames(3);
        Touch(TouchPhase::Ended, p);
        te->Frames(2);
        const bool fired = Shots() > before;
        EXPECT_NEAR(Yaw(), yaw, 1e-3) << "firing turned the view";
        if (fired) te->Frames(90);  // the bolt, and the gun's rate
        return fired;
      }
      case Does::Look: {
        const float yaw = Yaw();
        const int shots = Shots();
        Touch(TouchPhase::Began, p);
        te->Frames(2);
        // A drag along the finger's own side of the control, kept on the screen.
        const float dx = p.x > box.centre().x ? -0.08f * h : 0.08f * h;
        Touch(TouchPhase::Moved, {p.x + dx, p.y});
        te->Frames(2);
        Touch(TouchPhase::Ended, {p.x + dx, p.y});
        te->Frames(2);
        EXPECT_EQ(Shots(), shots) << "looking fired";
        const float turned = std::abs(std::remainder(Yaw() - yaw, 360.0f));
        return turned > 1.0f;
      }
      case Does::Move: {
        const engine::Vector3 from = Place();
        Touch(TouchPhase::Began, p);
        te->Frames(1);
        // Push away from the middle (from the middle itself: up).
        Vector2 to = p;
        const Vector2 c = box.centre();
        if (std::abs(p.x - c.x) < 1 && std::abs(p.y - c.y) < 1) to.y += 0.2f * (box.y1 - box.y0);
        Touch(TouchPhase::Moved, to);
        te->Frames(20);
        Touch(TouchPhase::Ended, to);
        te->Frames(2);
        const engine::Vector3 d = Place() - from;
        return std::sqrt(d.x * d.x + d.z * d.z) > 0.05f;
      }
      case Does::Scope: {
        const bool before = Scoped();
        Touch(TouchPhase::Began, p);
        te->Frames(2);
        const bool held = Scoped();
        Touch(TouchPhase::Ended, p);
        te->Frames(2);
        const bool after = Scoped();
        // The sniper scope toggles on release; the rifle's aim is held.
        if (after != before) {
          Touch(TouchPhase::Began, p);  // back as it was for the next touch
          te->Frames(1);
          Touch(TouchPhase::Ended, p);
          te->Frames(2);
          return true;
        }
        return held != before;
      }
      case Does::Jump: {
        const float y = Place().y;
        float top = y;
        Touch(TouchPhase::Began, p);
        for (int i = 0; i < 20; ++i) {
          te->Frames(1);
          top = std::max(top, Place().y);
        }
        Touch(TouchPhase::Ended, p);
        te->Frames(90);  // down again
        return top > y + 0.05f;
      }
    }
    return false;
  }

  std::unique_ptr<testing_support::TestEngine> te;
  GameObject* player = nullptr;
};

TEST_P(PhoneControls, EachControlDoesWhatItShowsOnItsPictureAndNothingOutside) {
  const Case& c = GetParam();
  std::vector<Box> buttons;  // everything drawn above the look pad
  for (const Control& control : c.level->controls)
    if (control.does != Does::Look) buttons.push_back(ScreenBox(te->Object(control.object)));

  for (const Control& control : c.level->controls) {
    SCOPED_TRACE(control.object);
    const Box b = ScreenBox(te->Object(control.object));
    const float in = 3, out = 3;
    Vector2 mid = b.centre();
    std::vector<Vector2> inside, outside;
    if (control.does == Does::Look) {
      // The pad is what the buttons above it leave free: probe its upper part and
      // its edges away from them.
      mid.y = b.y1 - 0.25f * (b.y1 - b.y0);
      inside = {
          mid, {b.x0 + in, mid.y}, {mid.x, b.y1 - in}, {b.x1 - in, mid.y}, {b.x0 + in, b.y0 + in}};
      outside = {
          {b.x0 - out, mid.y}, {mid.x, b.y1 + out}, {b.x1 + out, mid.y}, {b.x0 + in, b.y0 - out}};
      for (const Vector2& p : inside)
        for (const Box& o : buttons) ASSERT_FALSE(o.Contains(p)) << "probe on a button";
    } else {
      inside = {
          mid, {b.x0 + in, mid.y}, {b.x1 - in, mid.y}, {mid.x, b.y0 + in}, {mid.x, b.y1 - in}};
      outside = {
          {b.x0 - out, mid.y}, {b.x1 + out, mid.y}, {mid.x, b.y0 - out}, {mid.x, b.y1 + out}};
    }
    for (const Vector2& p : inside)
      EXPECT_TRUE(Acts(control.does, p, b))
          << "touch at (" << p.x << ", " << p.y << ") on " << Show(b) << " did nothing";
    for (const Vector2& p : outside)
      EXPECT_FALSE(Acts(control.does, p, b))
          << "touch at (" << p.x << ", " << p.y << ") outside " << Show(b) << " acted";
  }
}

TEST_P(PhoneControls, ControlsKeepClearOfEachOtherTheEdgesTheBannerAndTheTopRow) {
  const Case& c = GetParam();
  const float margin = 0.04f * std::min(c.w, c.h) - 0.5f;
  const Box safe{margin, margin, c.w - margin, c.h - margin};
  const float scale = te->Object("HUD")->GetComponent<engine::Canvas>()->scaleFactor();
  // The ad banner: 470 x 60 units, bottom centre.
  const Box banner{c.w / 2 - 235 * scale, 0, c.w / 2 + 235 * scale, 60 * scale};
  std::vector<std::pair<std::string, Box>> all;
  for (const Control& control : c.level->controls)
    all.push_back({control.object, ScreenBox(te->Object(control.object))});
  for (size_t i = 0; i < all.size(); ++i) {
    const auto& [name, b] = all[i];
    SCOPED_TRACE(name + " " + Show(b));
    EXPECT_TRUE(b.x0 >= safe.x0 && b.y0 >= safe.y0 && b.x1 <= safe.x1 && b.y1 <= safe.y1)
        << "outside the safe area " << Show(safe);
    EXPECT_FALSE(b.Overlaps(banner)) << "on the banner's strip " << Show(banner);
    for (const char* hud : c.level->hudTop) {
      GameObject* go = te->Object(hud);
      if (go && go->activeInHierarchy()) {
        EXPECT_FALSE(b.Overlaps(ScreenBox(go))) << "under " << hud;
      }
    }
    if (name == "LookPad") continue;  // the buttons lie above it; the probes above check that
    for (size_t j = i + 1; j < all.size(); ++j)
      if (all[j].first != "LookPad") {
        EXPECT_FALSE(b.Overlaps(all[j].second)) << "overlaps " << all[j].first;
      }
  }
  // The HUD's own buttons stay out of the rounded corners too.
  for (const char* button : {"PauseBtn", "HideAttemptsButton"}) {
    const Box b = ScreenBox(te->Object(button));
    EXPECT_TRUE(b.x0 >= safe.x0 && b.y0 >= safe.y0 && b.x1 <= safe.x1 && b.y1 <= safe.y1)
        << button << " " << Show(b) << " outside the safe area " << Show(safe);
  }
  // In the first mission the zones of the input controller are the pictures.
  if (auto* input = player->GetComponent<ironvale::FPSInputControllerMobile>()) {
    const auto gui = [&](const Box& b) {
      return engine::Rect{b.x0, c.h - b.y1, b.x1 - b.x0, b.y1 - b.y0};
    };
    const std::pair<const char*, engine::Rect*> zones[] = {
        {"FireButton", &input->touchShoot.AreaTouch},
        {"ScopeButton", &input->touchZoom.AreaTouch},
        {"JumpButton", &input->touchJump.AreaTouch},
        {"MoveStick", &input->touchMove.AreaTouch},
        {"LookPad", &input->touchAim.AreaTouch}};
    for (const auto& [name, zone] : zones) {
      const engine::Rect want = gui(ScreenBox(te->Object(name)));
      EXPECT_NEAR(zone->x, want.x, 0.01f) << name;
      EXPECT_NEAR(zone->y, want.y, 0.01f) << name;
      EXPECT_NEAR(zone->width, want.width, 0.01f) << name;
      EXPECT_NEAR(zone->height, want.height, 0.01f) << name;
    }
  }
}

// The plane's sticks and buttons: on the screen, clear of one another and of the
// flight HUD's labels; a finger on a button's picture holds its button, one just
// outside does not; the wheels and the camera answer their own controls.
class PlaneControls : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  static engine::EngineConfig Phone(std::pair<int, int> size) {
    engine::EngineConfig config;
    config.platform = engine::RuntimePlatform::Android;
    config.screenWidth = size.first;
    config.screenHeight = size.second;
    return config;
  }
  void SetUp() override {
    ASSERT_TRUE(te->LoadBuildList());
    ironvale::GlobalScripts::CurrLevelIndex = 30;
    ASSERT_TRUE(te->LoadSceneNow("GamePlay"));
    te.Frames(40);
    ASSERT_TRUE(engine::ui::PressButtonNamed(*te, "PlayButton"));
    te.Frames(4 * 60);
    ironvale::GlobalScripts::CurrLevelIndex = 0;
    ASSERT_TRUE(te.Object("FlightStick")->activeInHierarchy());
  }
  void TearDown() override { ironvale::GlobalScripts::CurrLevelIndex = 0; }
  // A finger down and up again, each in a frame of its own.
  void Tap(Vector2 p) {
    te->inputFeed().SetTouch(4, TouchPhase::Began, p);
    te.Frames(1);
    te->inputFeed().SetTouch(4, TouchPhase::Ended, p);
    te.Frames(1);
  }
  testing_support::TestEngine te{Phone(GetParam())};
};

TEST_P(PlaneControls, StickAndButtonsFitAndAnswerOnTheirPictures) {
  const auto [w, h] = GetParam();

  const std::pair<const char*, const char*> buttons[] = {{"GunsButton", "Fire1"},
                                                         {"SwitchWeaponButton", "Fire2"},
                                                         {"ThrottleButton", "xbox y button"},
                                                         {"BrakeButton", "xbox a button"},
                                                         {"WeaponsDoorButton", "xbox x button"},
                                                         {"YawLeftButton", "xbox left bumper"},
                                                         {"YawRightButton", "xbox right bumper"}};
  std::vector<std::pair<std::string, Box>> all{
      {"FlightStick", ScreenBox(te.Object("FlightStick"))},
      {"LookStick", ScreenBox(te.Object("LookStick"))},
      {"WheelsButton", ScreenBox(te.Object("WheelsButton"))}};
  for (const auto& [name, button] : buttons) all.push_back({name, ScreenBox(te.Object(name))});
  const float margin = 0.04f * std::min(w, h) - 0.5f;
  const float scale = te.Object("Flight HUD")->GetComponent<engine::Canvas>()->scaleFactor();
  const Box banner{w / 2 - 235 * scale, 0, w / 2 + 235 * scale, 60 * scale};
  for (size_t i = 0; i < all.size(); ++i) {
    const auto& [name, b] = all[i];
    SCOPED_TRACE(name + " " + Show(b));
    EXPECT_TRUE(b.x0 >= margin && b.y0 >= margin && b.x1 <= w - margin && b.y1 <= h - margin);
    EXPECT_FALSE(b.Overlaps(banner));
    for (const char* label : {"KillLabel", "HealthLabel", "ReloadLabel", "AmmoLabel", "WeaponIcon0",
                              "PauseBtn", "TimeLabel", "MissionLabel", "ControlTips"}) {
      GameObject* go = te.Object(label);
      if (go && go->activeInHierarchy()) {
        EXPECT_FALSE(b.Overlaps(ScreenBox(go))) << "under " << label;
      }
    }
    for (size_t j = i + 1; j < all.size(); ++j) {
      EXPECT_FALSE(b.Overlaps(all[j].second)) << "overlaps " << all[j].first;
    }
  }
  for (const auto& [name, button] : buttons) {
    SCOPED_TRACE(name);
    const Box b = ScreenBox(te.Object(name));
    const Vector2 mid = b.centre();
    const std::pair<Vector2, bool> probes[] = {{mid, true},
                                               {{b.x0 + 3, mid.y}, true},
                                               {{b.x1 - 3, mid.y}, true},
                                               {{mid.x, b.y0 + 3}, true},
                                               {{mid.x, b.y1 - 3}, true},
                                               {{b.x0 - 3, mid.y}, false},
                                               {{b.x1 + 3, mid.y}, false},
                                               {{mid.x, b.y0 - 3}, false},
                                               {{mid.x, b.y1 + 3}, false}};
    for (const auto& [p, holds] : probes) {
      te->inputFeed().SetTouch(4, TouchPhase::Began, p);
      te.Frames(1);
      EXPECT_EQ(engine::VirtualInput::GetButton(button), holds) << p.x << ", " << p.y;
      te->inputFeed().SetTouch(4, TouchPhase::Ended, p);
      te.Frames(2);
    }
  }
}

// A tap on WHEELS folds the wheels away and the next one brings them back; a tap
// just beside it does nothing. LOOK swings the camera round the plane as far as it
// is pushed (half way: a quarter turn), and the view springs back when the finger
// lifts. Both labels can be read.
TEST_P(PlaneControls, WheelsToggleAndTheLookStickSwingsTheCamera) {
  for (const char* control : {"WheelsButton", "LookStick"})
    ASSERT_TRUE(te.Object(control) && te.Object(control)->activeInHierarchy()) << control;
  auto* plane = te.Object("VUDAZA PLANE")->GetComponent<ironvale::VUDAZA_PLANE_SCRIPT>();
  engine::Transform* gear = te.Object("Nose Gear")->transform();
  const auto folded = [&] {  // the gear's turn about its hinge (z), degrees
    const engine::Quaternion q = gear->localRotation();
    return 2.0f * std::atan2(q.z, q.w) * engine::Mathf::Rad2Deg;
  };
  const Box wheels = ScreenBox(te.Object("WheelsButton"));
  ASSERT_NEAR(folded(), 0.0f, 0.1f);
  for (const Vector2 beside : {Vector2{wheels.x0 - 3, wheels.centre().y},
                               Vector2{wheels.x1 + 3, wheels.centre().y},
                               Vector2{wheels.centre().x, wheels.y1 + 3}}) {
    Tap(beside);
    te.Frames(60);
    EXPECT_EQ(plane->dpad_down_select, 0) << beside.x << ", " << beside.y;
  }
  EXPECT_NEAR(folded(), 0.0f, 0.1f);
  Tap(wheels.centre());
  te.Frames(60);  // past the controller's lock-out; the gear has swung up
  EXPECT_EQ(plane->dpad_down_select, 1);
  EXPECT_NEAR(folded(), 85.0f, 0.1f);
  Tap({wheels.x0 + 4, wheels.centre().y});
  te.Frames(60);
  EXPECT_EQ(plane->dpad_down_select, 0);
  EXPECT_NEAR(folded(), 0.0f, 0.1f);

  engine::Transform* rig = te.Object("vudaza plane main camera parent object")->transform();
  engine::Transform* body = plane->transform();
  const auto offset = [&] {  // the camera's yaw and pitch away from the plane's
    const engine::Vector3 r = rig->eulerAngles(), p = body->eulerAngles();
    return Vector2{engine::Mathf::DeltaAngle(p.y, r.y), engine::Mathf::DeltaAngle(p.z, r.z)};
  };
  GameObject* look = te.Object("LookStick");
  const Vector2 centre = ScreenBox(look).centre();
  const float range = look->GetComponent<engine::VirtualJoystick>()->movementRange *
                      te.Object("Flight HUD")->GetComponent<engine::Canvas>()->scaleFactor();
  EXPECT_NEAR(offset().x, 0.0f, 0.01f);
  struct Push {
    Vector2 by;  // share of the stick's range
    Vector2 turn;
  };
  for (const Push& push : {Push{{0.5f, 0}, {89.5f, 0}}, Push{{-0.5f, 0}, {-89.5f, 0}},
                           Push{{0, 0.5f}, {0, 89.5f}}, Push{{3, 0}, {179, 0}}}) {
    SCOPED_TRACE(std::to_string(push.by.x) + ", " + std::to_string(push.by.y));
    const Vector2 to{centre.x + push.by.x * range, centre.y + push.by.y * range};
    te->inputFeed().SetTouch(5, TouchPhase::Began, centre);
    te.Frames(1);
    te->inputFeed().SetTouch(5, TouchPhase::Moved, to);
    te.Frames(2);
    EXPECT_NEAR(offset().x, push.turn.x, 0.5f);
    EXPECT_NEAR(offset().y, push.turn.y, 0.5f);
    te->inputFeed().SetTouch(5, TouchPhase::Ended, to);
    te.Frames(2);
    EXPECT_NEAR(offset().x, 0.0f, 0.01f);
    EXPECT_NEAR(offset().y, 0.0f, 0.01f);
  }
  EXPECT_EQ(plane->dpad_down_select, 0);  // looking is not the wheels

  const testing_support::Readability r = testing_support::CheckReadability(*te);
  for (const char* label : {"WHEELS", "LOOK"}) EXPECT_TRUE(Shows(r, label)) << label;
  for (const std::string& problem : r.problems)
    EXPECT_TRUE(problem.find("WheelsButton") == std::string::npos &&
                problem.find("LookKnob") == std::string::npos)
        << problem;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlaneControls,
                         ::testing::Values(std::pair{800, 480}, std::pair{1280, 720},
                                           std::pair{1920, 1080}, std::pair{2340, 1080},
                                           std::pair{2400, 1080}, std::pair{2560, 1440},
                                           std::pair{2048, 1536}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

std::vector<Case> AllCases() {
  const std::pair<int, int> sizes[] = {{800, 480},   {1280, 720},  {1920, 1080}, {2340, 1080},
                                       {2400, 1080}, {2560, 1440}, {2048, 1536}};
  std::vector<Case> cases;
  for (const Level* level : {&kMission1, &kFreeBattle})
    for (auto [w, h] : sizes) cases.push_back({level, w, h});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PhoneControls, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace

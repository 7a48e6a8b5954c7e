// The first-person weapon's dressing, through its real components in a small
// scene: the kick of a shot and its recovery, the walking bob, the muzzle flash,
// a decal's fade before its removal, the hit marker on a scoring shot, and the
// bursts a shot leaves where it lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/AS_BulletHiter.h"
#include "dressing/FadeOut.h"
#include "dressing/HitMarker.h"
#include "dressing/ImpactEffects.h"
#include "dressing/MuzzleFlash.h"
#include "dressing/ScopeOverlay.h"
#include "dressing/WeaponFeel.h"
#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/media/Light.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/ParticleSystem.h"
#include "platform/packages/fps/BreakableObject.h"
#include "platform/packages/fps/WeaponBehavior.h"
#include "platform/packages/sniper/Gun.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestEngine.h"

using engine::Vector3;
using testing_support::TestEngine;

namespace {

// The step for nearly every frame run here; the frame counts below are worked out from it, three
// frames being 50 ms.
constexpr double kDt = 1.0 / 60.0;

// Loads the weapon scene, adds a kill tracker and looks up the parts the tests read. A test then
// works in one cycle: aim the camera, fire through the rifle's own code, run frames, and read what
// the dressing did to the view, the images or the particles.
class WeaponDressing : public ::testing::Test {
 protected:
  WeaponDressing() : te(testing_support::FixtureContent("dressing")) {}
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so no test goes on to use the null
    // pointers below.
    ASSERT_TRUE(te->LoadSceneNow("weapon.json")) << ::testing::PrintToString(te.log().Errors());
    // A tracker with one Kill objective of three, so a counted hit is a kill.
    engine::GameObject* trackerObject = engine::GameObject::Create("Tracker");
    auto* handler = trackerObject->AddComponent<ironvale::ObjectiveHandler>();
    ironvale::Objective kill;
    kill.type = ironvale::ObjectiveTypes::Kill;
    kill.AsociatedObjects.resize(3);
    handler->AllObjectives = {ironvale::Level{{kill}}};
    handler->fbtn = trackerObject;
    // One frame runs before InitObjeiveMech and one after it. Each test body therefore starts two
    // frames into the scene, which the decal's timing counts on.
    te.Frames(1, kDt);
    handler->InitObjeiveMech();
    te.Frames(1, kDt);
    // Rifle and View are found by name and used at once, so weapon.json must contain both; the
    // checks below cover their components.
    rifle = te.Object("Rifle")->GetComponent<engine::fps::WeaponBehavior>();
    view = te.Object("View")->transform();
    feel = te.Object("View")->GetComponent<ironvale::WeaponFeel>();
    ASSERT_NE(rifle, nullptr);
    ASSERT_NE(feel, nullptr);
  }
  // The flag is static and would carry its value into the next test, so it is put back to true.
  void TearDown() override { ironvale::AS_BulletHiter::chek = true; }
  // The shot the weapon's own code fires, then the frame that shows it.
  void Shoot() {
    // Fire must accept the shot, so callers leave enough frames between two shots. The assertion
    // leaves only this helper: after a refused shot the failure is recorded, no frame runs and the
    // test carries on.
    ASSERT_TRUE(rifle->Fire());
    te.Frames(1, kDt);
  }
  // Yaw 0 looks along +z, 90 along +x and 180 along -z. Pitch and roll go back to zero, and the
  // next shot uses the new direction with no frame in between.
  void Aim(float yawDegrees) {
    te.Object("Main Camera")->transform()->SetLocalEulerAngles({0, yawDegrees, 0});
  }
  // Upward tilt of the view's barrel, degrees.
  float Climb() const {
    // Turns the forward vector by the view's rotation and measures its height against its depth:
    // (0, 0.5, 0.866) gives 30 degrees. The factor turns radians into degrees.
    const Vector3 f = view->localRotation() * Vector3::forward();
    return std::atan2(f.y, f.z) * 57.2957795f;
  }
  TestEngine te;
  // These three point into the scene that te holds; the fixture doesn't own them.
  engine::fps::WeaponBehavior* rifle = nullptr;
  engine::Transform* view = nullptr;
  ironvale::WeaponFeel* feel = nullptr;
};

TEST_F(WeaponDressing, AShotKicksTheWeaponBackAndUpAndItSettlesWithinTheRecoveryTime) {
  const Vector3 rest = feel->restPosition();
  EXPECT_NEAR((view->localPosition() - rest).magnitude(), 0.0f, 1e-6f);
  Shoot();
  const Vector3 kicked = view->localPosition();
  // Shoot has already run one frame, so the bounds ask for a share of the full kick: over 80% of
  // the way back, which is towards -z, and over half of the lift and the pitch.
  EXPECT_LT(kicked.z, rest.z - 0.8f * feel->kickBack);
  EXPECT_GT(kicked.y, rest.y + 0.5f * feel->kickUp);
  EXPECT_GT(Climb(), 0.5f * feel->kickPitch);
  // Back towards rest, never past it, and at rest once the recovery time is over.
  float last = rest.z - kicked.z;
  // Rounded up so that the frames cover the whole recovery: 0.26 s is 15.6 frames and runs 16.
  const int frames = static_cast<int>(std::ceil(feel->recoveryTime / kDt));
  for (int i = 0; i < frames; ++i) {
    te.Frames(1, kDt);
    const float back = rest.z - view->localPosition().z;
    // The distance behind rest may stay equal from one frame to the next but not grow, and it may
    // not turn negative, which would mean the weapon swung past rest.
    EXPECT_LE(back, last + 1e-6f) << "frame " << i;
    EXPECT_GE(back, -1e-6f) << "frame " << i;
    last = back;
  }
  EXPECT_NEAR((view->localPosition() - rest).magnitude(), 0.0f, 1e-5f);
  EXPECT_NEAR(Climb(), 0.0f, 1e-3f);
  // Compared with zero almost exactly, so a recovery that only creeps towards rest, as an
  // exponential decay does, would fail here.
  EXPECT_FLOAT_EQ(feel->recoil, 0.0f);
}

TEST_F(WeaponDressing, WalkingBobsTheWeaponAndStandingStillDoesNot) {
  const Vector3 rest = feel->restPosition();
  engine::Transform* player = te.Object("Player")->transform();
  struct Case {
    float speed;  // m/s the player moves
    bool bobs;
  };
  // Standing still comes both before and after the walk, so the last case also shows that the bob
  // dies out once the player stops.
  for (const Case& c : {Case{0.0f, false}, Case{4.0f, true}, Case{0.0f, false}}) {
    SCOPED_TRACE(c.speed);
    float most = 0;
    for (int i = 0; i < 90; ++i) {
      // The speed reaches the weapon only as a change of position: at 4 m/s the player moves about
      // 0.067 m before each frame.
      player->SetPosition(player->position() + Vector3(c.speed * static_cast<float>(kDt), 0, 0));
      te.Frames(1, kDt);
      // The first half second is left out, giving the bob time to build up or fade; the peak is
      // taken over the remaining 60 frames.
      if (i >= 30) most = std::max(most, (view->localPosition() - rest).magnitude());
    }
    if (c.bobs)
      EXPECT_GT(most, 0.5f * feel->bobAmount);
    else
      EXPECT_NEAR(most, 0.0f, 1e-6f);
  }
}

TEST_F(WeaponDressing, TheMuzzleFlashShowsForItsDurationTurnedByTheShotAndThenGoesOut) {
  engine::GameObject* flash = te.Object("Flash");
  auto* star = te.Object("Flash Star")->GetComponent<engine::MeshRenderer>();
  auto* light = flash->GetComponent<engine::Light>();
  EXPECT_EQ(light->type, engine::LightType::Point);
  EXPECT_FALSE(star->enabled());
  EXPECT_FALSE(light->enabled());
  float rolls[2];
  for (float& roll : rolls) {
    Shoot();
    EXPECT_TRUE(star->enabled());
    EXPECT_TRUE(light->enabled());
    // Read in the frame that shows the flash, so it is the turn this shot gave it.
    roll = flash->transform()->localEulerAngles().z;
    te.Frames(2, kDt);  // 33 ms of its 50
    EXPECT_TRUE(star->enabled());
    te.Frames(2, kDt);  // 67 ms
    EXPECT_FALSE(star->enabled());
    EXPECT_FALSE(light->enabled());
    // With Shoot's own frame, the two Fire calls are 10 frames apart, about 167 ms.
    te.Frames(5, kDt);  // past the rifle's fire rate
  }
  // A flash that kept one fixed turn for both shots would fail here.
  EXPECT_GT(std::fabs(rolls[0] - rolls[1]), 1.0f);
}

TEST_F(WeaponDressing, ADecalFadesToClearByTheEndOfItsLife) {
  auto* decal = te.Object("Decal")->GetComponent<engine::MeshRenderer>();
  // Two frames ran since the scene loaded; the decal's life is 1 s, its fade the
  // last 0.5 s, its own alpha 0.8.
  struct Step {
    int frames;     // more frames of 1/60 s
    float lowest;   // alpha at least
    float highest;  // alpha at most
  };
  // Traced with the two frames already run: 12 frames are 0.2 s, before the fade, so 0.8. 42
  // frames are 0.7 s, with 0.3 of the 0.5 s fade left, so 0.8 * 0.6 = 0.48. 59 frames are 0.983 s,
  // leaving about 0.027. One frame of fade is also about 0.027, so the middle band catches a fade
  // that is a single frame early or late.
  const Step steps[] = {{10, 0.8f, 0.8f}, {30, 0.47f, 0.49f}, {17, 0.0f, 0.03f}};
  for (const Step& s : steps) {
    te.Frames(s.frames, kDt);
    // The cached pointer is good only while the decal exists, so the object is looked up again
    // before each reading.
    ASSERT_NE(te.Object("Decal"), nullptr);
    SCOPED_TRACE(decal->gameObject()->GetComponent<ironvale::FadeOut>()->age);
    EXPECT_GE(decal->color.a, s.lowest - 1e-4f);
    EXPECT_LE(decal->color.a, s.highest + 1e-4f);
  }
  // 63 frames in all, 1.05 s, so the decal's life is over and its object must be gone.
  te.Frames(4, kDt);
  EXPECT_EQ(te.Object("Decal"), nullptr);
}

TEST_F(WeaponDressing, TheHitMarkerFlashesOnAScoringShotAndNotOnAMiss) {
  auto* marker = te.Object("Hit Marker")->GetComponent<ironvale::HitMarker>();
  auto* mark = te.Object("Mark 1")->GetComponent<engine::Image>();
  EXPECT_FALSE(mark->enabled());
  struct Case {
    float yaw;  // 0 faces the target
    bool shows;
  };
  // The miss comes first, so nothing left over from a hit can light the marker during it.
  for (const Case& c : {Case{90, false}, Case{0, true}}) {
    SCOPED_TRACE(c.yaw);
    Aim(c.yaw);
    Shoot();
    EXPECT_EQ(marker->shown(), c.shows);
    EXPECT_EQ(mark->enabled(), c.shows);
    // Seven frames after the shot, counting the one in Shoot; the next four bring it to 11, about
    // 0.18 s.
    te.Frames(6, kDt);  // 0.12 s
    EXPECT_EQ(mark->enabled(), c.shows);
    te.Frames(4, kDt);  // past 0.15 s
    EXPECT_FALSE(mark->enabled());
  }
}

TEST_F(WeaponDressing, AShotLeavesSparksOnASurfaceDustOnBareGroundAndABreakThrowsPieces) {
  auto* impacts = te.Object("View")->AddComponent<ironvale::ImpactEffects>();
  impacts->weapon = te.Object("Rifle");
  engine::GameObject* ground = engine::GameObject::Create("Bare Ground");
  ground->transform()->SetPosition({0, 1.6f, -10});
  // The ground has a collider but no renderer, and that sets it apart from the surfaces that give
  // sparks.
  ground->AddComponent<engine::BoxCollider>()->size = {4, 4, 1};
  engine::GameObject* fridge = engine::GameObject::Create("Fridge");
  fridge->transform()->SetPosition({10, 1.6f, 0});
  auto* body = fridge->AddComponent<engine::MeshRenderer>();
  body->color = engine::Color(0.9f, 0.2f, 0.1f, 1);
  fridge->AddComponent<engine::BoxCollider>();
  // The rifle's damage must leave the fridge standing after one shot and break it with the second,
  // as the last two cases expect.
  fridge->AddComponent<engine::fps::BreakableObject>()->hitPoints = 40;
  te.Frames(1, kDt);
  // Gives null both when the object is missing and when it has no particle system, so it serves to
  // check that a burst appeared and that it went.
  auto burst = [&](const std::string& name) -> engine::ParticleSystem* {
    engine::GameObject* go = te.Object(name);
    return go ? go->GetComponent<engine::ParticleSystem>() : nullptr;
  };
  struct Case {
    float yaw;
    const char* burst;
    bool pieces;
    const char* beside;  // a second layer of the same burst
  };
  // Target (a surface), the bare collider behind, the fridge's first hit, its break.
  const Case cases[] = {{0, "Impact Sparks", false, "Impact Flash"},
                        {180, "Impact Dust", false, "Impact Clods"},
                        {90, "Impact Sparks", false, "Impact Smoke"},
                        {90, "Break Pieces", true, "Break Dust"}};
  // The order matters: the last two cases fire at the same fridge, the first to damage it and the
  // second to break it.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.yaw) + " " + c.burst);
    Aim(c.yaw);
    Shoot();
    engine::ParticleSystem* ps = burst(c.burst);
    ASSERT_NE(ps, nullptr);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_EQ(ps->renderMode == engine::ParticleRenderMode::Box, c.pieces);
    ASSERT_NE(burst(c.beside), nullptr);
    EXPECT_GT(burst(c.beside)->particleCount(), 0);
    if (c.pieces) {
      EXPECT_EQ(ps->startColor, body->color);
    }
    // Two seconds. Sparks occur in two cases under one name, so the earlier burst must be gone
    // before the later one is looked up.
    te.Frames(120, kDt);  // every burst has gone
    EXPECT_EQ(burst(c.burst), nullptr);
    EXPECT_EQ(burst(c.beside), nullptr);
  }
  // Four shots were fired; the one that broke the fridge counts as a break and not as an impact.
  EXPECT_EQ(impacts->impacts, 3);
  EXPECT_EQ(impacts->breaks, 1);
}

TEST(ScopeOverlayTest, TheLensFillsTheShorterSideWithBlackBandsOnlyWhileScoped) {
  using engine::sniper::Gun;
  TestEngine te(testing_support::FixtureContent("dressing"));
  ASSERT_TRUE(te->LoadSceneNow("scope.json")) << ::testing::PrintToString(te.log().Errors());
  te.Frames(1, kDt);
  EXPECT_TRUE(Gun::hudDrawsScope);
  auto* lens = te.Object("Lens")->GetComponent<engine::Image>();
  auto* left = te.Object("Left")->GetComponent<engine::Image>();
  EXPECT_FALSE(lens->enabled());
  EXPECT_FALSE(left->enabled());
  // The switch is static, and the overlay's images follow it on the next frame.
  Gun::scopeOn = true;
  te.Frames(1, kDt);
  EXPECT_TRUE(lens->enabled());
  EXPECT_TRUE(left->enabled());
  const engine::Rect area =
      te.Object("Scope Overlay")->GetComponent<engine::RectTransform>()->rect();
  // In an area of 1280 by 720 the lens is 720 square and each band is (1280 - 720) / 2 = 280 wide
  // and 720 high.
  const float side = std::min(area.width, area.height);
  // With an empty area the size checks below would compare zero with zero and pass.
  EXPECT_GT(side, 0.0f);
  const engine::Rect lensRect = te.Object("Lens")->GetComponent<engine::RectTransform>()->rect();
  EXPECT_FLOAT_EQ(lensRect.width, side);
  EXPECT_FLOAT_EQ(lensRect.height, side);
  // Each band reaches from its edge to the lens.
  for (const char* band : {"Left", "Right"}) {
    SCOPED_TRACE(band);
    const engine::Rect r = te.Object(band)->GetComponent<engine::RectTransform>()->rect();
    EXPECT_FLOAT_EQ(r.width, (area.width - side) / 2);
    EXPECT_FLOAT_EQ(r.height, area.height);
  }
  Gun::scopeOn = false;
  te.Frames(1, kDt);
  EXPECT_FALSE(lens->enabled());
  // No frame runs after this, so switching the overlay off must clear the flag at once.
  te.Object("Scope Overlay")->SetActive(false);
  EXPECT_FALSE(Gun::hudDrawsScope);
}

}  // namespace

// The plane mission as the game ships it: the ten levels 30-39 of the "GamePlay"
// scene, loaded through the build list of the source tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/AS_BulletHiter.h"
#include "combat/Enemy.h"
#include "combat/EnemyDead.h"
#include "combat/Spawner.h"
#include "combat/Spawner1.h"
#include "level/GameDialogs.h"
#include "level/GameManager.h"
#include "level/GameManager1.h"
#include "level/GameUI.h"
#include "level/ObjectiveHandler.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/packages/VirtualInput.h"
#include "platform/packages/flight/DamageManager.h"
#include "platform/packages/flight/FlightAI.h"
#include "platform/packages/flight/WeaponController.h"
#include "platform/packages/flight/WeaponLauncher.h"
#include "platform/ui/Text.h"
#include "state/GlobalScripts.h"
#include "state/Keys.h"
#include "tests/support/Extent.h"
#include "tests/support/LogFaults.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::GameObject;
using engine::flight::DamageManager;
using ironvale::GlobalScripts;
using ironvale::ObjectiveHandler;

class PlaneMission : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(te->LoadBuildList()) << ::testing::PrintToString(te.log().Errors());
  }
  void TearDown() override {
    GlobalScripts::CurrLevelIndex = 0;
    ironvale::AS_BulletHiter::chek = true;
  }
  void Open(int level) {
    GlobalScripts::CurrLevelIndex = level;
    ASSERT_TRUE(te->LoadSceneNow("GamePlay")) << ::testing::PrintToString(te.log().Errors());
    te.Frames(1);
  }
  // Past the freeze behind Play, Play pressed, and the intro over: the tracker counts.
  void Play() {
    te.Frames(40);
    te.Object("PlayButton")->SetActive(false);
    ironvale::GameManager1::instance->StartGame();
    te.Frames(4 * 60);
  }
  bool Shown(const std::string& name) {
    GameObject* go = te.Object(name);
    return go && go->activeInHierarchy();
  }
  std::string Label(const std::string& name) {
    return te.Object(name)->GetComponent<engine::Text>()->text;
  }
  testing_support::TestEngine te;
};

bool Killable(const GameObject& go) {
  return go.GetComponent<DamageManager>() && go.GetComponent<ironvale::EnemyDead>();
}

// A spawner that keeps putting killable copies into the level stands for any number
// of kills.
bool KillableSpawner(const GameObject& go) {
  if (auto* s = go.GetComponent<ironvale::Spawner>())
    return s->enemyCount >= 1 && s->Objectman && Killable(*s->Objectman);
  if (auto* s = go.GetComponent<ironvale::Spawner1>())
    return s->enemyCount >= 1 && s->Objectman && Killable(*s->Objectman);
  return false;
}

TEST_F(PlaneMission, EveryLevelFliesThePlaneAndCanBeWonAndLost) {
  struct Case {
    int level;
    int kills;  // what the level's objectives need, all objectives together
  };
  const Case cases[] = {{30, 3}, {31, 5}, {32, 5},  {33, 5},  {34, 6},
                        {35, 9}, {36, 9}, {37, 10}, {38, 11}, {39, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const size_t errorsBefore = testing_support::Faults(te.log()).size();
    Open(c.level);
    te.Frames(2);

    // The plane rig, not the first-person one.
    EXPECT_TRUE(Shown("VUDAZA PLANE"));
    EXPECT_TRUE(Shown("vudaza plane main camera parent object"));
    EXPECT_TRUE(Shown("Flight HUD"));
    EXPECT_FALSE(Shown("Player"));
    EXPECT_FALSE(Shown("GuardA1"));

    // Winnable: every object a Kill objective counts is a target the player can
    // shoot down, or a spawner of such targets; the first objective's targets are
    // there from the start.
    ObjectiveHandler* tracker = ObjectiveHandler::instance.get();
    ASSERT_NE(tracker, nullptr);
    ASSERT_LT(c.level, static_cast<int>(tracker->AllObjectives.size()));
    const ironvale::Level& level = tracker->AllObjectives[static_cast<size_t>(c.level)];
    ASSERT_FALSE(level.All.empty());
    int needed = 0;
    for (size_t o = 0; o < level.All.size(); ++o) {
      const ironvale::Objective& objective = level.All[o];
      ASSERT_EQ(objective.type, ironvale::ObjectiveTypes::Kill);
      needed += static_cast<int>(objective.AsociatedObjects.size());
      for (const ironvale::AssociatedObject& a : objective.AsociatedObjects) {
        ASSERT_TRUE(a.AObject) << "objective " << o;
        SCOPED_TRACE(a.AObject->name());
        EXPECT_TRUE(Killable(*a.AObject) || KillableSpawner(*a.AObject));
        if (o == 0) {
          EXPECT_TRUE(a.AObject->activeInHierarchy());
        }
      }
    }
    EXPECT_EQ(needed, c.kills);

    // The HUD counts towards what the level needs.
    auto* hud = te.Object("Flight HUD")->GetComponent<ironvale::GameUI>();
    EXPECT_EQ(hud->totalenemies, c.kills);
    EXPECT_EQ(Label("KillLabel"), "0/" + std::to_string(c.kills));

    // Losable: an armed enemy flies from the start.
    bool armed = false;
    for (auto* ai : engine::FindObjectsOfType<engine::flight::FlightAI>())
      if (auto* w = ai->GetComponent<engine::flight::WeaponController>())
        armed = armed || w->current() != nullptr;
    EXPECT_TRUE(armed);

    const std::vector<std::string> errors = testing_support::Faults(te.log());
    EXPECT_EQ(errors.size(), errorsBefore) << ::testing::PrintToString(errors);
  }
}

TEST_F(PlaneMission, TheHudLabelCountsUpToTheLevelsObjectiveAndTheLevelEndsThere) {
  Open(31);
  Play();
  ObjectiveHandler* tracker = ObjectiveHandler::instance.get();
  ASSERT_TRUE(tracker->Started);
  GameObject* plane = te.Object("VUDAZA PLANE");
  plane->GetComponent<DamageManager>()->HP = 1000000;  // the fighters shoot back
  // The first objective's three gunships, then the fighter and one spawned copy.
  for (const char* name : {"Enemy Plane 1", "Enemy Plane 2", "Enemy Plane 3"})
    te.Object(name)->GetComponent<DamageManager>()->ApplyDamage(1000, plane);
  te.Frames(1);
  EXPECT_EQ(Label("KillLabel"), "3/5");
  te.Frames(3 * 60);  // the fade swaps in the second objective
  te.Object("Enemy Fighter 1")->GetComponent<DamageManager>()->ApplyDamage(1000, plane);
  te.Frames(1);
  EXPECT_EQ(Label("KillLabel"), "4/5");
  EXPECT_FALSE(te.Object("SuccessPanel")->activeSelf());
  // The fighter spawner refills the sky; the first spawned fighter is the last kill.
  GameObject* spawned = nullptr;
  for (int f = 0; f < 15 * 60 && !spawned; ++f) {
    te.Frames(1);
    for (auto& go : te->activeScene().objects())
      if (go->name().rfind("Enemy Fighter", 0) == 0 && go->activeInHierarchy() &&
          !go->destroyPending())
        spawned = go.get();
  }
  ASSERT_NE(spawned, nullptr);
  spawned->GetComponent<DamageManager>()->ApplyDamage(1000, plane);
  te.Frames(1);
  EXPECT_EQ(Label("KillLabel"), "5/5");
  te.Frames(2 * 60);
  EXPECT_TRUE(te.Object("SuccessPanel")->activeSelf());
}

TEST_F(PlaneMission, AGroundSoldierShotByThePlayersGunsScoresAndCounts) {
  Open(35);
  Play();
  ObjectiveHandler* tracker = ObjectiveHandler::instance.get();
  ASSERT_TRUE(tracker->Started);
  const int enemiesBefore = tracker->Enemies;
  auto* score = te.Object("Kill Score")->GetComponent<ironvale::GameManager>();

  // The soldier stands still on the line of the plane's guns.
  engine::Ref<GameObject> soldier(te.Object("Ground Soldier 1"));
  soldier->SetActive(true);
  soldier->GetComponent<ironvale::Enemy>()->SetEnabled(false);
  engine::Transform* guns = te.Object("Guns")->transform();
  soldier->transform()->SetPosition(guns->position() + guns->forward() * 40.0f);

  te->inputFeed().SetButton("Fire1", true);
  for (int f = 0; f < 60 && soldier; ++f) te.Frames(1);
  te->inputFeed().SetButton("Fire1", false);
  EXPECT_FALSE(soldier);
  EXPECT_EQ(score->Killed, 1);
  EXPECT_EQ(score->Score, 50);
  EXPECT_EQ(tracker->Enemies, enemiesBefore - 1);
  te.Frames(1);
  EXPECT_EQ(Label("KillLabel"), "1/9");
}

TEST_F(PlaneMission, SpawnedSoldiersStandOnTheGround) {
  Open(35);
  Play();
  te.Object("Soldier Spawner")->SetActive(true);
  te.Frames(12 * 60);
  int spawned = 0;
  for (auto& go : te->activeScene().objects()) {
    if (go->name().rfind("Ground Soldier", 0) != 0 || !go->activeInHierarchy() ||
        go->destroyPending())
      continue;
    ++spawned;
    SCOPED_TRACE(go->name());
    // On the ground (or falling the last few units onto it), not dropped from the sky
    // beside the ground.
    EXPECT_GT(go->transform()->position().y, -1.0f);
    EXPECT_LT(go->transform()->position().y, 3.0f);
  }
  EXPECT_GE(spawned, 1);
  EXPECT_LE(spawned, 4);
}

// The fighter spawner's copies are fighters like the ones placed in the level: as
// wide, as long and as high, drawn and colliding.
TEST_F(PlaneMission, SpawnedFightersAreTheSizeOfThePlacedOnes) {
  Open(32);
  Play();
  const testing_support::Extent placed = testing_support::ExtentOf(te.Object("Enemy Fighter 1"));
  ASSERT_TRUE(placed.hasMeshes && placed.hasColliders);
  te.Object("Fighter Spawner")->SetActive(true);
  int copies = 0;
  for (int f = 0; f < 60 * 60 && copies < 3; ++f) {
    te.Frames(1);
    for (auto& go : te->activeScene().objects()) {
      if (go->name() != "Enemy Fighter" || !go->activeInHierarchy() || go->destroyPending())
        continue;
      SCOPED_TRACE("copy " + std::to_string(copies + 1));
      const testing_support::Extent copy = testing_support::ExtentOf(go.get());
      EXPECT_TRUE(testing_support::SameSize(copy.meshes, placed.meshes, 1e-3f))
          << testing_support::Describe(copy.meshes) << " vs "
          << testing_support::Describe(placed.meshes);
      EXPECT_TRUE(testing_support::SameSize(copy.colliders, placed.colliders, 1e-3f))
          << testing_support::Describe(copy.colliders) << " vs "
          << testing_support::Describe(placed.colliders);
      EXPECT_EQ(go->transform()->localScale(), engine::Vector3(1, 1, 1));
      // Taken away (not shot down, so the objectives stay as they are), it makes
      // room for the next copy.
      engine::Destroy(go.get());
      ++copies;
    }
  }
  EXPECT_EQ(copies, 3);
  // A copy starts on the airfield below the spawner and climbs into the fight.
  engine::Ref<GameObject> next;
  for (int f = 0; f < 15 * 60 && !next; ++f) {
    te.Frames(1);
    for (auto& go : te->activeScene().objects())
      if (go->name() == "Enemy Fighter" && go->activeInHierarchy() && !go->destroyPending())
        next = engine::Ref<GameObject>(go.get());
  }
  ASSERT_TRUE(next);
  EXPECT_LT(next->transform()->position().y, 3.0f);
  te.Frames(8 * 60);
  ASSERT_TRUE(next);
  EXPECT_GT(next->transform()->position().y, 20.0f);
}

// The freeze before Play holds every gun: the lead gunship has the player in its
// sights from the first frame.
TEST_F(PlaneMission, NoEnemyFiresWhileTheGameIsFrozen) {
  GlobalScripts::CurrLevelIndex = 30;
  ASSERT_TRUE(te->LoadSceneNow("GamePlay"));
  engine::Time::SetTimeScale(0);
  te->inputFeed().SetButton("Fire1", true);  // nor do the player's guns
  te.Frames(120);
  te->inputFeed().SetButton("Fire1", false);
  auto* gun = te.Object("Gunship Gun")->GetComponent<engine::flight::WeaponLauncher>();
  EXPECT_EQ(gun->Ammo, 5);
  EXPECT_EQ(te.Object("VUDAZA PLANE")->GetComponent<DamageManager>()->HP, 100);
  EXPECT_EQ(te.Object("Guns")->GetComponent<engine::flight::WeaponLauncher>()->Ammo, 40);
  // Unfrozen, it fires.
  engine::Time::SetTimeScale(1);
  te.Frames(30);
  EXPECT_LT(gun->Ammo, 5);
  EXPECT_LT(te.Object("VUDAZA PLANE")->GetComponent<DamageManager>()->HP, 100);
}

// In a plane level the shared play controller and dialogs must not bring back the
// first-person touch controls; the flight controls go with the dialogs and come back
// with play.
TEST_F(PlaneMission, OnlyTheFlightControlsShowInPlay) {
  Open(30);
  Play();
  auto FpsControlsHidden = [&] {
    EXPECT_FALSE(Shown("MobileControls"));
    EXPECT_FALSE(Shown("MoveStick"));
    EXPECT_FALSE(Shown("FireButton"));
    EXPECT_FALSE(Shown("TouchControls"));
    EXPECT_FALSE(Shown("LookZone"));
  };
  {
    SCOPED_TRACE("after Play");
    FpsControlsHidden();
    EXPECT_TRUE(Shown("Plane Touch Controls"));
  }
  auto* controller = ironvale::GameManager1::instance.get();
  controller->OnTapPause();
  te.Frames(2);
  {
    SCOPED_TRACE("paused");
    FpsControlsHidden();
    EXPECT_FALSE(Shown("Plane Touch Controls"));
    EXPECT_TRUE(Shown("PausedPanel"));
  }
  controller->OnTapResume();
  te.Frames(60);
  {
    SCOPED_TRACE("resumed");
    FpsControlsHidden();
    EXPECT_TRUE(Shown("Plane Touch Controls"));
  }
  controller->closeCAdds();  // an ad closed: the controller turns its controls back on
  te.Frames(2);
  {
    SCOPED_TRACE("after an ad");
    FpsControlsHidden();
  }
  ironvale::GameDialogs::instance->Dia_Success();
  te.Frames(2);
  {
    SCOPED_TRACE("success dialog");
    FpsControlsHidden();
    EXPECT_FALSE(Shown("Plane Touch Controls"));
    EXPECT_TRUE(Shown("SuccessPanel"));
  }
}

// The first-person levels of the same scene keep their touch controls.
TEST_F(PlaneMission, AFirstPersonLevelOfTheSceneKeepsItsTouchControls) {
  Open(20);
  Play();
  EXPECT_TRUE(Shown("MobileControls"));
  EXPECT_TRUE(Shown("TouchControls"));
  EXPECT_FALSE(Shown("Plane Touch Controls"));
}

TEST_F(PlaneMission, NextGoesToTheMissionsNextLevelAndAfterTheLastToItsSelection) {
  struct Case {
    int level;
    const char* scene;
    int indexAfter;
  };
  for (Case c : {Case{30, "GamePlay", 31}, Case{38, "GamePlay", 39}, Case{39, "Mission 4", 39},
                 Case{19, "Mission 2", 19}, Case{25, "GamePlay", 26}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    engine::PlayerPrefs::SetInt(ironvale::keys::CurrentLevel, 4);
    engine::PlayerPrefs::SetInt(ironvale::keys::LevelOpen, 4);
    Open(c.level);
    te.Frames(40);
    const size_t errorsBefore = testing_support::Faults(te.log()).size();
    ironvale::GameManager1::instance->OnTapNext();
    te.Frames(3);
    EXPECT_EQ(te->activeScene().name(), c.scene);
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.indexAfter);
    EXPECT_TRUE(te.log().Has("Next Press"));
    // The first mission's progress is not this mission's.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ironvale::keys::CurrentLevel), 4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ironvale::keys::LevelOpen), 4);
    const std::vector<std::string> errors = testing_support::Faults(te.log());
    EXPECT_EQ(errors.size(), errorsBefore) << ::testing::PrintToString(errors);
    engine::Time::SetTimeScale(1);
  }
}

}  // namespace

namespace {

// The flight HUD's stick and buttons are for touch screens; on a desktop the
// platform's axes and buttons (keyboard, game controller) fly the plane.
TEST(FlightTouchControls, TheStickAndButtonsStayOnlyOnAPhoneAndElsewhereThePlatformAxesSteer) {
  struct Case {
    engine::RuntimePlatform platform;
    bool stick;
    float vertical;  // what the plane reads with the platform's axis at 1
  };
  for (Case c : {Case{engine::RuntimePlatform::Desktop, false, 1.0f},
                 Case{engine::RuntimePlatform::Android, true, 0.0f}}) {
    SCOPED_TRACE(c.stick ? "phone" : "desktop");
    engine::EngineConfig config;
    config.platform = c.platform;
    testing_support::TestEngine te(config);
    ASSERT_TRUE(te->LoadBuildList());
    GlobalScripts::CurrLevelIndex = 30;
    ASSERT_TRUE(te->LoadSceneNow("GamePlay"));
    te->inputFeed().SetAxis("Vertical", 1);
    te->inputFeed().SetAxis("Dpad down button", -1);
    te->inputFeed().SetAxis("Horizontal right stick", 1);
    te.Frames(2);
    EXPECT_EQ(te.Object("FlightStick")->activeInHierarchy(), c.stick);
    for (const char* button :
         {"GunsButton", "ThrottleButton", "YawRightButton", "WheelsButton", "LookStick"})
      EXPECT_EQ(te.Object(button)->activeInHierarchy(), c.stick) << button;
    EXPECT_FLOAT_EQ(engine::VirtualInput::GetAxis("Vertical"), c.vertical);
    // The wheels and the look likewise: their on-screen controls or the platform's.
    EXPECT_FLOAT_EQ(engine::VirtualInput::GetAxis("Dpad down button"), -c.vertical);
    EXPECT_FLOAT_EQ(engine::VirtualInput::GetAxis("Horizontal right stick"), c.vertical);
    GlobalScripts::CurrLevelIndex = 0;
  }
}

}  // namespace
